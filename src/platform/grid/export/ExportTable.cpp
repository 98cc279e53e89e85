#include "platform/grid/export/ExportTable_p.h"

#include "platform/db/Dataset.h"
#include "platform/grid/columns/ColumnText.h"
#include "platform/grid/model/GridDataModel.h"
#include "platform/grid/model/GroupingProxy.h"
#include "platform/grid/view/GridTableView.h"

#include <QHeaderView>
#include <QTableView>

namespace grid {

ExportTable exportTableOf(GridTableView& view, const QString& title)
{
    ExportTable table;
    table.title = title.isEmpty() ? view.objectName() : title;
    if (table.title.isEmpty()) table.title = QStringLiteral("Sheet1");
    view.dataModel()->fetchAll();
    const QHeaderView* header = view.tableView()->horizontalHeader();
    const GridDataModel* model = view.dataModel();
    QList<GridColumn*> shown;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical < view.columns().count() && view.columns().at(logical)->isVisible())
            shown << view.columns().at(logical);
    }
    QList<const db::Field*> fields;
    for (GridColumn* c : shown) {
        const db::Field* field = model->fieldAt(c->index());
        fields << field;
        ExportColumn column;
        column.caption = model->headerData(c->index(), Qt::Horizontal).toString();
        column.kind = field ? field->kind() : db::FieldKind::String;
        column.displayFormat = !c->displayFormat().isEmpty() ? c->displayFormat()
                               : field                       ? field->displayFormat()
                                                             : QString();
        column.rightAligned = (columnAlignment(*c, field) & Qt::AlignRight) != 0;
        column.textWidth = int(column.caption.size());
        table.columns << column;
    }
    const GroupingProxy& groups = *view.grouping();
    for (const GroupingProxy::ExpandedRow& expanded : groups.expandedRows()) {
        ExportRow row;
        row.level = groups.groupLevel(expanded.group);
        if (expanded.kind == GroupingProxy::GroupRow) {
            row.kind = ExportRow::Group;
            row.groupText = groups.groupText(expanded.group);
            table.rows.push_back(std::move(row));
            continue;
        }
        row.kind = expanded.kind == GroupingProxy::GroupFooterRow ? ExportRow::GroupFooter : ExportRow::Data;
        for (int i = 0; i < shown.size(); ++i) {
            ExportCell cell;
            cell.kind = table.columns[i].kind;
            if (row.kind == ExportRow::GroupFooter) {
                cell.value = groups.groupSummaryOf(expanded.group, shown[i], SummaryPosition::GroupFooter);
                cell.text = groups.groupSummaryTextOf(expanded.group, shown[i], SummaryPosition::GroupFooter);
                if (shown[i]->summary(SummaryPosition::GroupFooter).kind == SummaryKind::Count)
                    cell.kind = db::FieldKind::LargeInt;
            } else if (fields[i]) {
                cell.value = fields[i]->valueAt(expanded.datasetRow);
                cell.text = columnText(*shown[i], *fields[i], cell.value);
            }
            table.columns[i].textWidth = qMax(table.columns[i].textWidth, int(cell.text.size()));
            row.cells.push_back(cell);
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

} // namespace grid
