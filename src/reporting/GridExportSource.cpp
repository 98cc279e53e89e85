/*
 * Presents an item view as a flat table for export. The constructor records the model column
 * behind each shown column, left to right, and the other methods translate an export column
 * through that list. Rows and cells are read from the view's model at call time, so the view must
 * outlive this object.
 */
#include "reporting/GridExportSource.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableView>

// TODO: ExportGridToExcel (the grid view's own column model: bands and
// summary footers; until it lands, any table view's header serves)
TItemViewExportSource::TItemViewExportSource(const QAbstractItemView& View) : FView(View)
{
    const QAbstractItemModel* model = View.model();
    if (!model) return;
    const auto* table = qobject_cast<const QTableView*>(&View);
    const QHeaderView* header = table ? table->horizontalHeader() : nullptr;
    for (int visual = 0; visual < model->columnCount(); ++visual) {
        // If model column 2 was dragged to the front, visual 0 gives logical 2 and FColumns starts
        // with 2.
        const int logical = header ? header->logicalIndex(visual) : visual;
        if (header && header->isSectionHidden(logical)) continue;
        FColumns.append(logical);
    }
}

QString TItemViewExportSource::caption(int Column) const
{
    return FView.model()->headerData(FColumns.at(Column), Qt::Horizontal, Qt::DisplayRole).toString();
}

int TItemViewExportSource::rowCount() const
{
    return FView.model() ? FView.model()->rowCount() : 0;
}

QVariant TItemViewExportSource::value(int Row, int Column) const
{
    const QAbstractItemModel* model = FView.model();
    // The edit role asks for the underlying value, not the display text.
    return model->data(model->index(Row, FColumns.at(Column)), Qt::EditRole);
}

int TItemViewExportSource::dataSetFieldCount() const
{
    return FView.model() ? FView.model()->columnCount() : 0;
}
