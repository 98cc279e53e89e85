#include "platform/grid/export/ExportTable_p.h"

#include "platform/db/Dataset.h"
#include "platform/grid/columns/ColumnText.h"
#include "platform/grid/model/GridDataModel.h"
#include "platform/grid/model/ServerModeModel.h"
#include "platform/grid/view/GridTableView.h"

#include <QHeaderView>
#include <QTableView>

namespace grid {

ExportTable exportTableOf(GridTableView& view, const QString& title)
{
    ExportTable table;
    table.title = title.isEmpty() ? view.objectName() : title;
    if (table.title.isEmpty()) table.title = QStringLiteral("Sheet1");
    // Server mode: the server's rows, read page by page.
    const ServerModeModel* server = view.serverModel();
    if (!server) view.dataModel()->fetchAll();
    const QHeaderView* header = view.tableView()->horizontalHeader();
    const QAbstractItemModel* captions = view.tableView()->model();
    QList<GridColumn*> shown;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical < view.columns().count() && view.columns().at(logical)->isVisible())
            shown << view.columns().at(logical);
    }
    QList<const db::Field*> fields;
    for (GridColumn* c : shown) {
        const db::Field* field = server ? server->fieldAt(c->index()) : view.dataModel()->fieldAt(c->index());
        fields << field;
        ExportColumn column;
        column.caption = captions->headerData(c->index(), Qt::Horizontal).toString();
        column.kind = field ? field->kind() : db::FieldKind::String;
        column.displayFormat = !c->displayFormat().isEmpty() ? c->displayFormat()
                               : field                       ? field->displayFormat()
                                                             : QString();
        column.rightAligned = (columnAlignment(*c, field) & Qt::AlignRight) != 0;
        column.textWidth = int(column.caption.size());
        table.columns << column;
    }
    for (int v = 0; v < view.visibleRowCount(); ++v) {
        const int row = view.datasetRow(v);
        std::vector<ExportCell> cells;
        for (int i = 0; i < shown.size(); ++i) {
            ExportCell cell;
            cell.kind = table.columns[i].kind;
            if (fields[i]) {
                cell.value = server ? server->value(row, fields[i]->name()) : fields[i]->valueAt(row);
                cell.text = columnText(*shown[i], *fields[i], cell.value);
            }
            table.columns[i].textWidth = qMax(table.columns[i].textWidth, int(cell.text.size()));
            cells.push_back(cell);
        }
        table.rows.push_back(std::move(cells));
    }
    return table;
}

} // namespace grid
