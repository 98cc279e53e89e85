/*
 * Turns header clicks and filter-row input into the view's sorting and filter criteria and applies
 * them to the rows. A typed text is parsed into a condition, stored in the criteria and passed to
 * applyFilter, which asks the filterAboutToChange handlers, filters the local proxy or clears it,
 * and then brings editors, selection, focus and filter box in line with the result. Sorting
 * follows a similar path, with the grouping proxy told before and after the local proxy changes.
 * The rest moves the keyboard focus between the filter row, the cells and the widgets outside the
 * grid.
 */
#include "platform/grid/view/GridTableView.h"

#include "platform/grid/columns/LookupList.h"
#include "platform/grid/editors/EditorFactory.h"
#include "platform/grid/filter/FilterRowInput.h"
#include "platform/grid/model/GridDataModel.h"
#include "platform/grid/model/GroupingProxy.h"
#include "platform/grid/model/LocalRowsProxy.h"
#include "platform/grid/view/GridFilterRow.h"
#include "platform/grid/view/GridHeader.h"
#include "platform/grid/view/GridTable_p.h"
#include "platform/ui/FocusChain.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace grid {

// --- header and bands --------------------------------------------------------

QStringList GridTableView::bandCaptions() const
{
    return m_header->bandCaptions();
}

void GridTableView::setBandCaptions(const QStringList& captions)
{
    m_header->setBandCaptions(captions);
}

void GridTableView::setBandsVisible(bool visible)
{
    m_header->setBandsVisible(visible);
}

void GridTableView::setSorting(const QList<SortedColumn>& sorted)
{
    m_columns->setSorting(sorted);
}

void GridTableView::clearSorting()
{
    m_columns->setSorting({});
}

// Ctrl takes the column out of the sorting, Shift adds it as the last key or turns it in place,
// and a plain click sorts by it alone. With A and B both sorted, a plain click on A gives A
// ascending; only the next one, when A is the sole key, turns it to descending.
void GridTableView::onSortRequested(int logicalIndex, Qt::KeyboardModifiers modifiers)
{
    GridColumn* column = logicalIndex < m_columns->count() ? m_columns->at(logicalIndex) : nullptr;
    if (!column) return;
    QList<SortedColumn> sorted = m_columns->sortedColumns();
    const auto it = std::find_if(sorted.begin(), sorted.end(),
                                 [column](const SortedColumn& s) { return s.column == column; });
    const auto turned = [](SortOrder o) {
        return o == SortOrder::Ascending ? SortOrder::Descending : SortOrder::Ascending;
    };
    if (modifiers & Qt::ControlModifier) {
        if (it != sorted.end()) sorted.erase(it);
    } else if (modifiers & Qt::ShiftModifier) {
        if (it != sorted.end())
            it->order = turned(it->order);
        else
            sorted << SortedColumn{column, SortOrder::Ascending};
    } else {
        const SortOrder order =
            sorted.size() == 1 && it != sorted.end() ? turned(it->order) : SortOrder::Ascending;
        sorted = {SortedColumn{column, order}};
    }
    setSorting(sorted);
}

void GridTableView::onSortingChanged()
{
    // Taken as a dataset row before the proxy reorders, since the view position of the record may
    // change; it is used below to put the focus back.
    const int focused = focusedRow();
    m_groups->beginSourceChange();
    m_proxy->applySorting();
    m_groups->endSourceChange();
    m_header->viewport()->update();
    restoreSelection();
    if (focused >= 0) onDatasetRowChanged(focused);
    emit sortingChanged(m_columns->sortedColumns());
}

// --- filtering ---------------------------------------------------------------

void GridTableView::applyFilter()
{
    bool applyLocally = !loadsInBlocks();
    // Handlers may turn local filtering off but not on for a view that loads in blocks:
    // loadsInBlocks() is asked again below.
    emit filterAboutToChange(m_criteria, m_criteria.active ? m_criteria.filterText() : QString(),
                             &applyLocally);
    const int focused = focusedRow();
    m_groups->beginSourceChange();
    // Without local filtering the proxy's criteria are cleared, or rows hidden by an earlier local
    // filter would stay hidden.
    if (applyLocally && !loadsInBlocks())
        m_proxy->setCriteria(m_criteria, m_filterOptions);
    else
        m_proxy->clearCriteria();
    m_groups->endSourceChange();
    // The editors follow the criteria, whoever changed them. An editor that already shows the
    // right text is left alone; one that differs, such as one still holding refused input, is
    // overwritten.
    for (GridColumn* column : m_columns->all()) {
        const FilterItem* item = m_criteria.columnItem(column->fieldName());
        const db::Field* field = dataset() ? dataset()->findField(column->fieldName()) : nullptr;
        const QString text =
            !item ? QString()
            : !item->displayText.isEmpty()
                ? item->displayText
                : grid::filterRowText(item->value(), field ? field->kind() : db::FieldKind::String);
        if (m_filterRow->text(column) != text) m_filterRow->setText(column, text);
    }
    restoreSelection();
    if (focused >= 0) onDatasetRowChanged(focused);
    updateFilterBox();
    updateNavigatorInfo();
    emit filterChanged();
}

void GridTableView::clearFilter()
{
    // Only the conditions go; the active flag stays as it was.
    m_criteria.root.clear();
    m_filterRow->clearTexts();
    applyFilter();
}

bool GridTableView::filterRowVisible() const
{
    return m_filterRowShown;
}

void GridTableView::setFilterRowVisible(bool visible)
{
    // Kept apart from the widget's own visibility, which is also false while the whole grid is
    // hidden.
    m_filterRowShown = visible;
    m_filterRow->setVisible(visible);
    layoutHeaderExtras();
}

QString GridTableView::filterRowInfoText() const
{
    return m_filterRow->infoText();
}

void GridTableView::setFilterRowInfoText(const QString& text)
{
    m_filterRow->setInfoText(text);
}

QString GridTableView::filterRowText(const GridColumn* column) const
{
    return m_filterRow->text(column);
}

void GridTableView::setFilterRowText(GridColumn* column, const QString& text)
{
    // The text goes in first, then takes the path of typed input, so one that can't be parsed
    // marks the editor invalid and leaves the filter unchanged.
    m_filterRow->setText(column, text);
    onFilterRowEdited(column, text, true);
}

bool GridTableView::filterRowFocused() const
{
    return m_filterRow->isAncestorOf(QApplication::focusWidget());
}

void GridTableView::setFilterOptions(FilterEvaluationOptions options)
{
    m_filterOptions = options;
    applyFilter();
}

void GridTableView::setFilterBoxVisibility(FilterBoxVisibility visibility)
{
    m_filterBox = visibility;
    updateFilterBox();
}

namespace {

// A lookup column shows its entries' texts: an entry's text compares its key.
std::optional<FilterRowCondition> lookupEntryCondition(const GridColumn* column, const QString& text)
{
    // A text that matches no entry gives no condition here, and the caller then parses it like
    // that of any other column.
    QVariant key;
    if (column->editorKind() != EditorKind::LookupCombo || !LookupList(column->editor()).keyOf(text, &key))
        return std::nullopt;
    return FilterRowCondition{FilterOperator::Equal, key};
}

} // namespace

void GridTableView::onFilterRowEdited(GridColumn* column, const QString& text, bool)
{
    const db::Field* field = dataset() ? dataset()->findField(column->fieldName()) : nullptr;
    // A column without a dataset field is parsed as text, the same fallback applyFilter uses to
    // write the value back.
    const db::FieldKind kind = field ? field->kind() : db::FieldKind::String;
    std::optional<FilterRowCondition> condition;
    try {
        condition = lookupEntryCondition(column, text);
        if (!condition) condition = filterRowCondition(text, kind);
    } catch (const FilterInputError&) {
        // Refused input returns before the criteria are touched, so the previous filter stays in
        // force.
        m_filterRow->setInvalid(column, true);
        return;
    }
    m_filterRow->setInvalid(column, false);
    // No condition means the column is not filtered, so its item is removed.
    if (condition)
        m_criteria.setColumnItem(column->fieldName(), column, condition->op, {condition->value}, text);
    else
        m_criteria.removeColumnItem(column->fieldName());
    // Typing switches inactive criteria back on, and with them the conditions stored for other
    // columns.
    m_criteria.active = true;
    applyFilter();
}

void GridTableView::onFilterRowKey(GridColumn* column, QKeyEvent* event, bool* handled)
{
    const db::Field* field = dataset() ? dataset()->findField(column->fieldName()) : nullptr;
    const EditorSettings settings = editorSettings(column, -1, true);
    // Handlers see the key first, then Tab moves between editors, and Down comes last; each step
    // runs only if the key is still unhandled.
    emit editKeyDown(column, event, true, effectiveEditorKind(settings, field), handled);
    if (!*handled && tabThroughFilterRow(column, event)) *handled = true;
    // Down that nobody used (a date editor's moves its date) goes back to the cells.
    if (!*handled && event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier) {
        m_table->setFocus(Qt::OtherFocusReason);
        *handled = true;
    }
}

bool GridTableView::enterFilterRowFromFirstRow(QKeyEvent* event)
{
    if (!m_filterRowShown || event->key() != Qt::Key_Up || event->modifiers() != Qt::NoModifier) return false;
    const QModelIndex current = m_table->currentIndex();
    // Only the first row, or no current row at all, leads up into the filter row. Without a
    // current cell the column at the header's first position is taken.
    if (current.isValid() && current.row() > 0) return false;
    const int logical = current.isValid() ? current.column() : m_header->logicalIndex(0);
    QLineEdit* editor =
        logical >= 0 && logical < m_columns->count() ? m_filterRow->editor(m_columns->at(logical)) : nullptr;
    // Returning false leaves the key to the table's usual handling.
    if (!editor || !editor->isVisible()) return false;
    editor->setFocus(Qt::OtherFocusReason);
    return true;
}

bool GridTableView::tabThroughFilterRow(const GridColumn* column, const QKeyEvent* event)
{
    // Qt usually reports Shift+Tab as Key_Backtab, but Key_Tab with the Shift modifier is also
    // taken as going back.
    if (event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab) return false;
    const bool next = event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier);
    const Qt::FocusReason reason = next ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    QLineEdit* editor =
        event->modifiers() & Qt::ControlModifier ? nullptr : neighbourFilterEditor(column, next);
    if (!editor) {
        // The cells below the row come next; going back, or with Ctrl, the grid is left.
        if (event->modifiers() & Qt::ControlModifier || !next) {
            // If nothing outside the grid can take the focus, it falls back to the cells rather
            // than staying in the editor.
            if (!ui::focusNextOutside(this, next)) m_table->setFocus(reason);
        } else {
            m_table->setFocus(reason);
        }
        return true;
    }
    // The focused column follows the filter cell, as it does in the cells.
    GridColumn* target = m_filterRow->columnOf(editor);
    setFocusedColumn(target);
    const QModelIndex current = m_table->currentIndex();
    if (current.isValid()) m_table->scrollTo(current);
    // The editor is focused last, after the current cell has moved and its column has been
    // scrolled into view.
    editor->setFocus(reason);
    return true;
}

QLineEdit* GridTableView::neighbourFilterEditor(const GridColumn* column, bool next) const
{
    const int logical = m_columns->indexOf(column);
    if (logical < 0 || logical >= m_header->count()) return nullptr;
    const int step = next ? 1 : -1;
    // Steps through visual positions, as the user may have dragged columns. With C, A, B shown in
    // that order and A hidden, going next from C skips A and gives B.
    for (int visual = m_header->visualIndex(logical) + step; visual >= 0 && visual < m_header->count();
         visual += step) {
        const int neighbour = m_header->logicalIndex(visual);
        if (m_header->isSectionHidden(neighbour) || neighbour >= m_columns->count()) continue;
        if (QLineEdit* editor = m_filterRow->editor(m_columns->at(neighbour))) return editor;
    }
    return nullptr;
}

void GridTableView::updateFilterBox()
{
    // Inactive criteria may still hold conditions: WhenFiltered then hides the box, while Always
    // shows it with their text.
    const bool filtered = m_criteria.active && !m_criteria.isEmpty();
    m_filterBoxText->setText(m_criteria.filterText());
    m_filterBoxWidget->setVisible(m_filterBox == FilterBoxVisibility::Always ||
                                  (m_filterBox == FilterBoxVisibility::WhenFiltered && filtered));
}

} // namespace grid
