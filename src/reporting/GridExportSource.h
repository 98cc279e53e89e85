#pragma once

#include "reporting/ExportTable.h"

#include <QList>

class QAbstractItemView;
class QTableView;

// A table view's visible columns in their visual order, with the header's
// captions, and its model's rows.
class TItemViewExportSource : public TGridExportSource
{
public:
    explicit TItemViewExportSource(const QAbstractItemView& View);

    int columnCount() const override { return int(FColumns.size()); }
    QString caption(int Column) const override;
    int rowCount() const override;
    QVariant value(int Row, int Column) const override;
    int dataSetFieldCount() const override;

private:
    const QAbstractItemView& FView;
    QList<int> FColumns; // model columns
};
