/*
 * Groups the view's rows by columns and handles the keys that fold group rows. A change of
 * grouping is made as a whole ordered list of columns: groupBy, ungroup and ungroupAll work out
 * the new list and hand it to setGrouping, which writes it into the columns' group indexes and
 * then calls onGroupingChanged once. That method brings the data mode, group rows, column
 * visibility, group-by box, selection and focus in line with the new grouping.
 */
#include "platform/grid/view/GridTableView.h"

#include "platform/grid/model/GridDataModel.h"
#include "platform/grid/model/GroupingProxy.h"
#include "platform/grid/model/LocalRowsProxy.h"
#include "platform/grid/view/GridHeader.h"
#include "platform/grid/view/GridTable_p.h"
#include "platform/grid/view/GroupByBox.h"

#include <QKeyEvent>

namespace grid {

// --- grouping ----------------------------------------------------------------

bool GridTableView::groupByBoxVisible() const
{
    return !m_groupByBox->isHidden();
}

void GridTableView::setGroupByBoxVisible(bool visible)
{
    m_groupByBox->setVisible(visible);
}

void GridTableView::groupBy(GridColumn* column, int level)
{
    if (m_columns->indexOf(column) < 0) return;
    QList<GridColumn*> grouped = m_columns->groupedColumns();
    // The column is taken out first, so level is a position among the other grouped columns. With
    // A, B, C grouped, moving A to level 2 leaves B, C and gives B, C, A. A negative level or one
    // past the end appends.
    grouped.removeOne(column);
    grouped.insert(level < 0 || level > grouped.size() ? grouped.size() : level, column);
    setGrouping(grouped);
}

void GridTableView::ungroup(GridColumn* column)
{
    QList<GridColumn*> grouped = m_columns->groupedColumns();
    if (grouped.removeOne(column)) setGrouping(grouped);
}

void GridTableView::ungroupAt(GridColumn* column, int visualIndex)
{
    const int logical = m_columns->indexOf(column);
    if (logical < 0 || column->groupIndex() < 0) return;
    ungroup(column);
    column->setVisible(true);
    const int from = m_header->visualIndex(logical);
    // visualIndex is counted with the column still at its old place, while moveSection wants the
    // final position. Moving from 1 to before 4 therefore ends at 3; a move to the left needs no
    // correction.
    const int to = qBound(0, visualIndex > from ? visualIndex - 1 : visualIndex, m_header->count() - 1);
    if (from >= 0 && from != to) m_header->moveSection(from, to);
}

void GridTableView::ungroupAll()
{
    // Taken before setGrouping resets the group indexes, since afterwards the columns to show
    // again could no longer be told apart.
    const QList<GridColumn*> grouped = m_columns->groupedColumns();
    setGrouping({});
    for (GridColumn* column : grouped)
        column->setVisible(true);
}

bool GridTableView::isGrouped() const
{
    return m_groups->isGrouped();
}

GroupFooterMode GridTableView::groupFooterMode() const
{
    return m_groups->footerMode();
}

void GridTableView::setGroupFooterMode(GroupFooterMode mode)
{
    m_groups->setFooterMode(mode);
    restoreSelection();
}

void GridTableView::setAllGroupsExpanded(bool expanded)
{
    const int focused = focusedRow();
    m_groups->setAllExpanded(expanded);
    restoreSelection();
    // Folding may have taken the focused record out of the table, so the focus is only put back
    // when the record still has a table row.
    if (focused >= 0 && tableRowOf(focused) >= 0) onDatasetRowChanged(focused);
}

void GridTableView::setGrouping(const QList<GridColumn*>& grouped)
{
    // While the flag is set onGroupingChanged returns at once, so no half-written set of group
    // indexes is acted upon.
    m_settingGroups = true;
    for (GridColumn* column : m_columns->all())
        if (!grouped.contains(column)) column->setGroupIndex(-1);
    for (int level = 0; level < grouped.size(); ++level)
        grouped[level]->setGroupIndex(level);
    m_settingGroups = false;
    onGroupingChanged();
}

void GridTableView::onGroupingChanged()
{
    if (m_settingGroups) return;
    const int focused = focusedRow();
    const bool blocksBefore = m_model->blockMode();
    if (!m_serverModel) updateDataMode(); // server rows are grouped by the server
    m_groups->regroup();
    // Grouping the first column or ungrouping the last can switch block loading off or on in grid
    // mode; the filter is then applied anew for the new mode.
    if (blocksBefore != m_model->blockMode()) applyFilter();
    applyColumnVisibility();
    m_groupByBox->setColumns(m_columns->groupedColumns());
    layoutHeaderExtras();
    restoreSelection();
    if (focused >= 0) onDatasetRowChanged(focused);
    if (m_footer->isVisible()) m_footer->update();
}

bool GridTableView::loadsInBlocks() const
{
    // One grouped column is enough to end block loading, even in grid mode.
    return m_gridMode && m_columns->groupedColumns().isEmpty();
}

void GridTableView::updateDataMode()
{
    const bool blocks = loadsInBlocks();
    m_proxy->setLocal(!blocks);
    m_model->setBlockMode(blocks);
}

bool GridTableView::groupRowKeyPress(QKeyEvent* event)
{
    const QModelIndex current = m_table->currentIndex();
    // False tells the caller that the key was not used, which is also the answer for a current row
    // that is not a group row.
    if (!current.isValid() || m_groups->rowKind(current.row()) != GroupingProxy::GroupRow) return false;
    const int row = current.row();
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Right:
        m_groups->setExpanded(row, true);
        return true;
    case Qt::Key_Minus:
    case Qt::Key_Left:
        m_groups->setExpanded(row, false);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_groups->setExpanded(row, !m_groups->isExpanded(row));
        return true;
    default:
        return false;
    }
}

} // namespace grid
