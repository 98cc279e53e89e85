#pragma once

#include "platform/grid/export/ExportTable.h"
#include "reporting/export/SheetSource.h"

namespace grid {
class GridTableView;
}

// A grid view's records as the view shows them: its visible columns in
// their visual order with their captions, every record in the view's order
// (rows the view has not fetched yet and server-mode rows included), each
// group row as its text in the first column. Group footers stay out: the
// sheet writes its own row of sums under the data.
class TGridViewExportSource : public GridSheetSource
{
public:
    explicit TGridViewExportSource(grid::GridTableView& View);

    int columnCount() const override { return int(FTable.columns.size()); }
    QString caption(int Column) const override;
    int rowCount() const override { return int(FTable.rows.size()); }
    QVariant value(int Row, int Column) const override;
    int dataSetFieldCount() const override { return FDataSetFieldCount; }

private:
    grid::ExportTable FTable;
    int FDataSetFieldCount = 0;
};
