/*
 * Takes a snapshot of what a grid view shows as plain captions, values and texts, so that code
 * writing a file need not touch the view. The visible columns are collected first, and the field
 * list and the table's columns are filled in the same order, so one index serves all three. The
 * rows then come either straight from the server model or from the grouping proxy's expanded rows.
 * Column widths grow while cells are read and are final only after the last row.
 */
#include "platform/grid/export/ExportTable.h"

#include "platform/db/dataset/Dataset.h"
#include "platform/grid/columns/ColumnText.h"
#include "platform/grid/model/GridDataModel.h"
#include "platform/grid/model/GroupingProxy.h"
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
    // The loops below see only the rows the data model holds, so the remaining records are loaded
    // before any row is taken.
    if (!server) view.dataModel()->fetchAll();
    const QHeaderView* header = view.tableView()->horizontalHeader();
    // The grouping proxy has no captions while the view is grouped.
    const QAbstractItemModel* captions =
        server ? view.tableView()->model() : static_cast<const QAbstractItemModel*>(view.dataModel());
    QList<GridColumn*> shown;
    // Walks the positions on screen and maps each to its logical section, so columns that were
    // moved come out as the user sees them: sections standing as 2, 0, 1 are exported as 2, 0, 1.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        // The range test must stay before at(), which needs a valid index.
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
        // The column's own format wins over the field's; a column without either gets an empty
        // one.
        column.displayFormat = !c->displayFormat().isEmpty() ? c->displayFormat()
                               : field                       ? field->displayFormat()
                                                             : QString();
        column.rightAligned = (columnAlignment(*c, field) & Qt::AlignRight) != 0;
        column.textWidth = int(column.caption.size());
        table.columns << column;
    }
    // A data row's cells, widening the columns to their texts.
    auto dataCells = [&](int datasetRow) {
        std::vector<ExportCell> cells;
        for (int i = 0; i < shown.size(); ++i) {
            ExportCell cell;
            cell.kind = table.columns[i].kind;
            // A column without a field still gets its cell, with a null value and an empty text,
            // so that cells and columns keep the same index.
            if (fields[i]) {
                cell.value =
                    server ? server->value(datasetRow, fields[i]->name()) : fields[i]->valueAt(datasetRow);
                cell.text = columnText(*shown[i], *fields[i], cell.value);
            }
            table.columns[i].textWidth = qMax(table.columns[i].textWidth, int(cell.text.size()));
            cells.push_back(cell);
        }
        return cells;
    };
    if (server) {
        // Server rows are never grouped in the view.
        for (int v = 0; v < view.visibleRowCount(); ++v) {
            ExportRow row;
            row.cells = dataCells(view.datasetRow(v));
            table.rows.push_back(std::move(row));
        }
        return table;
    }
    const GroupingProxy& groups = *view.grouping();
    for (const GroupingProxy::ExpandedRow& expanded : groups.expandedRows()) {
        ExportRow row;
        row.level = groups.groupLevel(expanded.group);
        if (expanded.kind == GroupingProxy::GroupRow) {
            // A group row gets no cells; code that reads the table must test the kind before it
            // indexes them.
            row.kind = ExportRow::Group;
            row.groupText = groups.groupText(expanded.group);
        } else if (expanded.kind == GroupingProxy::GroupFooterRow) {
            row.kind = ExportRow::GroupFooter;
            for (int i = 0; i < shown.size(); ++i) {
                ExportCell cell;
                // A count is a whole number whatever the column holds, so a count below a date
                // column must not pass as a date.
                cell.kind = shown[i]->summary(SummaryPosition::GroupFooter).kind == SummaryKind::Count
                                ? db::FieldKind::LargeInt
                                : table.columns[i].kind;
                cell.value = groups.groupSummaryOf(expanded.group, shown[i], SummaryPosition::GroupFooter);
                cell.text = groups.groupSummaryTextOf(expanded.group, shown[i], SummaryPosition::GroupFooter);
                table.columns[i].textWidth = qMax(table.columns[i].textWidth, int(cell.text.size()));
                row.cells.push_back(cell);
            }
        } else {
            row.cells = dataCells(expanded.datasetRow);
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

} // namespace grid
