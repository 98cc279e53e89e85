/*
 * Copies a grid view's rows into an export table once, at construction, and answers every later
 * caption and cell request from that table.
 */
#include "reporting/export/GridExportSource.h"

#include "platform/db/dataset/Dataset.h"
#include "platform/grid/view/GridTableView.h"

#include <vector>

TGridViewExportSource::TGridViewExportSource(grid::GridTableView& View)
    : FTable(grid::exportTableOf(View, QString()))
{
    std::erase_if(FTable.rows,
                  [](const grid::ExportRow& Row) { return Row.kind == grid::ExportRow::GroupFooter; });
    const db::Dataset* dataSet = View.dataset();
    // The count includes hidden fields; without an open data set the view's own columns stand in.
    FDataSetFieldCount = dataSet && dataSet->isActive() ? dataSet->fieldCount() : View.columns().count();
}

QString TGridViewExportSource::caption(int Column) const
{
    return FTable.columns.at(Column).caption;
}

QVariant TGridViewExportSource::value(int Row, int Column) const
{
    const grid::ExportRow& row = FTable.rows.at(size_t(Row));
    // For a group row no cell is looked up: columns after the first give an empty QVariant.
    if (row.kind == grid::ExportRow::Group) return Column == 0 ? QVariant(row.groupText) : QVariant();
    return row.cells.at(size_t(Column)).value;
}
