/*
 * Offers a column's distinct values as a check list and filters the view as ticks change. fill()
 * loads the values and ticks those the current criteria already contain; each later change of a
 * tick goes through onItemChanged to applyTicked, which rewrites the column's value filter and
 * applies it. The first two rows are commands rather than values: one removes the column's
 * filters, the other opens the custom filter dialog. Both close the popup, which deletes itself.
 */
#include "platform/grid/view/ColumnFilterPopup.h"

#include "platform/db/dataset/Dataset.h"
#include "platform/grid/GridTexts.h"
#include "platform/grid/columns/ColumnText.h"
#include "platform/grid/columns/GridColumn.h"
#include "platform/grid/filter/FilterCriteria.h"
#include "platform/grid/model/GridDataModel.h"
#include "platform/grid/model/LocalRowsProxy.h"
#include "platform/grid/model/ServerModeModel.h"
#include "platform/grid/view/ColumnFilterCustomDialog.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/ui/GuardedHandler.h"

#include <QListWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace grid {

namespace {

// The values a field's nested OR list holds: the values and whether a blank is among them.
QVariantList tickedValues(const FilterCriteria& criteria, const QString& fieldName, bool& blanks)
{
    QVariantList values;
    blanks = false;
    for (int i = 0; i < criteria.root.count(); ++i) {
        const FilterNode* node = criteria.root.at(i);
        // Looks only at lists directly under the root and at the items directly inside them;
        // single conditions at the root and deeper lists do not tick anything.
        if (!node->isList()) continue;
        const auto& list = static_cast<const FilterList&>(*node);
        for (int j = 0; j < list.count(); ++j) {
            if (list.at(j)->isList()) continue;
            const auto& item = static_cast<const FilterItem&>(*list.at(j));
            if (item.fieldName.compare(fieldName, Qt::CaseInsensitive) != 0 ||
                item.op != FilterOperator::Equal)
                continue;
            // An Equal condition with a null value stands for the blanks row and is reported
            // through the flag, not among the values.
            if (item.value().isNull())
                blanks = true;
            else
                values << item.value();
        }
    }
    return values;
}

} // namespace

ColumnFilterPopup::ColumnFilterPopup(GridTableView* view, GridColumn* column, QWidget* parent)
    : QFrame(parent, Qt::Popup), m_view(view), m_column(column), m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("ColumnFilterPopup"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_list);
    // Filled before the signals are connected, so the initial ticks do not apply a filter.
    fill();
    connect(m_list, &QListWidget::itemChanged, this, ui::guarded(this, &ColumnFilterPopup::onItemChanged));
    connect(m_list, &QListWidget::itemClicked, this, ui::guarded(this, &ColumnFilterPopup::onItemClicked));
}

// The field behind the column, from the server model when the view has one and from the data model
// otherwise. Callers must be ready for null, and the view must still exist.
const db::Field* ColumnFilterPopup::field() const
{
    const int index = m_view->columns().indexOf(m_column);
    if (ServerModeModel* server = m_view->serverModel()) return server->fieldAt(index);
    return m_view->dataModel()->fieldAt(index);
}

// The field's values in grid order, each once, without nulls.
QVariantList ColumnFilterPopup::distinctValues() const
{
    QVariantList values;
    const db::Field* f = field();
    if (!f) return values;
    if (ServerModeModel* server = m_view->serverModel()) {
        // The server groups by this one field, so each group's first value is one distinct value
        // and no rows need to be read here.
        for (const ServerGroup& group : server->groups({f->name()}))
            if (!group.values.value(0).isNull()) values << group.values.value(0);
        return values;
    }
    // Goes through the dataset's records, not the rows the grid shows, and computes the field's
    // value for each.
    const int rows = f->dataset().recordCount();
    for (int row = 0; row < rows; ++row) {
        const QVariant v = f->valueAt(row);
        if (!v.isNull()) values << v;
    }
    // std::unique drops only neighbours, so the values must be sorted first and by the same
    // comparison: 3, 1, 3 becomes 1, 3, 3 and then 1, 3.
    std::sort(values.begin(), values.end(),
              [](const QVariant& a, const QVariant& b) { return compareGridValues(a, b) < 0; });
    values.erase(
        std::unique(values.begin(), values.end(),
                    [](const QVariant& a, const QVariant& b) { return compareGridValues(a, b) == 0; }),
        values.end());
    return values;
}

void ColumnFilterPopup::fill()
{
    m_filling = true;
    m_values = distinctValues();
    bool blanks = false;
    const QVariantList ticked = tickedValues(m_view->filterCriteria(), m_column->fieldName(), blanks);
    const auto checkable = [this](const QString& text, bool checked) {
        // The item is in the list as soon as it is created, so setting its flags and tick emits
        // itemChanged; m_filling keeps those signals from applying a filter.
        auto* item = new QListWidgetItem(text, m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    };
    // The order of these rows must match AllRow, CustomRow, BlanksRow and FirstValueRow, because
    // the handlers tell rows apart by number alone. The values follow in the order of m_values.
    new QListWidgetItem(gridText(GridText::FilterAll), m_list);
    new QListWidgetItem(gridText(GridText::FilterCustom), m_list);
    checkable(gridText(GridText::FilterBlanks), blanks);
    for (const QVariant& value : std::as_const(m_values))
        checkable(field() ? columnText(*m_column, *field(), value) : value.toString(),
                  ticked.contains(value));
    m_filling = false;
}

// Acts like a click on the box: the change signal applies the filter at once. A row that does not
// exist is ignored.
void ColumnFilterPopup::setRowChecked(int row, bool checked)
{
    if (QListWidgetItem* item = m_list->item(row)) item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void ColumnFilterPopup::onItemChanged(QListWidgetItem* item)
{
    // The rows before BlanksRow are commands without a tick, handled by onItemClicked.
    if (!m_filling && m_list->row(item) >= BlanksRow) applyTicked();
}

void ColumnFilterPopup::onItemClicked(QListWidgetItem* item)
{
    const int row = m_list->row(item);
    if (row == AllRow)
        chooseAll();
    else if (row == CustomRow)
        chooseCustom();
}

// Rebuilds the column's value filter from all ticks instead of adding or removing one value. Ticks
// at FirstValueRow and FirstValueRow + 2 give m_values[0] and m_values[2].
void ColumnFilterPopup::applyTicked()
{
    if (!m_view || !m_column) return;
    QVariantList values;
    for (int i = 0; i < m_values.size(); ++i)
        if (m_list->item(FirstValueRow + i)->checkState() == Qt::Checked) values << m_values[i];
    const bool blanks = m_list->item(BlanksRow)->checkState() == Qt::Checked;
    FilterCriteria& criteria = m_view->filterCriteria();
    criteria.setColumnValueFilter(m_column->fieldName(), m_column, values, blanks);
    // Switches the criteria on, so that a tick takes effect even if the filter was off.
    criteria.active = true;
    m_view->applyFilter();
}

// Removes the column's filters and leaves the criteria's active flag as it was, then closes the
// popup even if the view or column is gone.
void ColumnFilterPopup::chooseAll()
{
    if (m_view && m_column) {
        m_view->filterCriteria().removeColumnFilters(m_column->fieldName());
        m_view->applyFilter();
    }
    close();
}

bool ColumnFilterPopup::chooseCustom()
{
    // Hidden rather than closed: closing would schedule the popup's deletion while it is still
    // needed after the dialog's event loop.
    hide();
    bool applied = false;
    if (m_view && m_column) {
        const int index = m_view->columns().indexOf(m_column);
        const QString caption = m_view->tableView()->model()->headerData(index, Qt::Horizontal).toString();
        ColumnFilterCustomDialog dialog(m_column->fieldName(), caption,
                                        field() ? field()->kind() : db::FieldKind::String, m_view);
        // The view and the column are tested again because exec() runs an event loop in which
        // either may go away. filterList() is read only after acceptance, when accept() has
        // already converted both values.
        if (dialog.exec() == QDialog::Accepted && m_view && m_column) {
            FilterCriteria& criteria = m_view->filterCriteria();
            criteria.setColumnCustomFilter(m_column->fieldName(), dialog.filterList());
            criteria.active = true;
            m_view->applyFilter();
            applied = true;
        }
    }
    close();
    return applied;
}

} // namespace grid
