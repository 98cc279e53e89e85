/*
 * Moves through the records, runs the navigator's buttons, and keeps, deletes and copies the
 * selection. The selection is held as a set of bookmarks in m_selected, so it can outlast rows
 * that are filtered out or folded away; onSelectionChanged carries the table's changes into the
 * set and restoreSelection paints the set back onto the table. Navigator positions count either
 * the data set's records or the visible rows, depending on block loading, and moveBy turns them
 * back into data set rows.
 */
#include "platform/grid/view/GridTableView.h"

#include "platform/db/DbError.h"
#include "platform/grid/model/GridDataModel.h"
#include "platform/grid/model/GroupingProxy.h"
#include "platform/grid/view/GridFooter.h"
#include "platform/grid/view/GridHeader.h"
#include "platform/grid/view/GridNavigator.h"
#include "platform/grid/view/GridTable_p.h"

#include <QApplication>
#include <QClipboard>
#include <QScopeGuard>
#include <QScrollBar>

namespace grid {

// --- navigator ---------------------------------------------------------------

bool GridTableView::navigatorVisible() const
{
    return !m_navigator->isHidden();
}

void GridTableView::setNavigatorVisible(bool visible)
{
    m_navigator->setVisible(visible);
}

// Loading in blocks, the grid shows the data set's records in their own order
// but holds only those that came into view: the data set counts them.
bool GridTableView::navigatesDatasetRecords() const
{
    return !m_serverModel && m_model->blockMode() && dataset();
}

int GridTableView::navigatorRecordCount() const
{
    if (!navigatesDatasetRecords()) return visibleRowCount();
    // A closed data set counts as empty, which also makes moveBy do nothing.
    return dataset()->isActive() ? dataset()->recordCount() : 0;
}

int GridTableView::navigatorRecordIndex() const
{
    const int row = focusedRow();
    // When loading in blocks the data set row is itself the position; otherwise the row is looked
    // up among the visible ones, which may be filtered or sorted.
    return navigatesDatasetRecords() ? row : visibleRow(row);
}

void GridTableView::updateNavigatorInfo()
{
    if (m_footer && m_footer->isVisible()) m_footer->update();
    const int visible = navigatorRecordIndex();
    NavigatorState state;
    // The navigator counts from 1 and shows 0 for no record: index 4 becomes 5, index -1 becomes
    // 0.
    state.recordIndex = visible < 0 ? 0 : visible + 1;
    state.recordCount = navigatorRecordCount();
    // Left null in server mode, which turns off the editing, insert, edit, delete and bookmark
    // states below, while active stays true.
    const db::Dataset* d = m_serverModel ? nullptr : dataset();
    state.active = m_serverModel || (d && d->isActive());
    state.editing = d && d->isEditing();
    state.canInsert = d && m_inserting;
    state.canEdit = d && m_editing;
    state.canDelete = d && m_deleting;
    state.bookmarkSaved = d && m_savedBookmark;
    m_navigator->showState(state);
}

int GridTableView::pageRows() const
{
    // At least 1, since it is the divisor below. A viewport 300 high with rows of 22 gives a page
    // of 13 rows.
    const int rowHeight = qMax(1, m_table->verticalHeader()->defaultSectionSize());
    return qMax(1, m_table->viewport()->height() / rowHeight);
}

void GridTableView::moveBy(int rows)
{
    const int count = navigatorRecordCount();
    if (count <= 0) return;
    // Steps past either end stop at the first or last record: with 10 records, index 8 and a page
    // of 5, 13 becomes 9. Without a focused record the index is -1, so one step forward reaches
    // record 0.
    const int target = std::clamp(navigatorRecordIndex() + rows, 0, count - 1);
    // target is a position in the navigator's count; outside block loading it has to be mapped
    // from the visible rows to a data set row.
    setFocusedRow(navigatesDatasetRecords() ? target : datasetRow(target));
}

void GridTableView::runNavigatorButton(int index)
{
    if (m_serverModel) return runServerNavigatorButton(index);
    db::Dataset* d = dataset();
    if (!d) return;
    try {
        switch (NavigatorButton(index)) {
        case NavigatorButton::First:
            // A step as long as the whole list reaches the start from any position, as moveBy
            // clamps it. Last works the same way in the other direction.
            moveBy(-navigatorRecordCount());
            break;
        case NavigatorButton::PriorPage:
            moveBy(-pageRows());
            break;
        case NavigatorButton::Prior:
            moveBy(-1);
            break;
        case NavigatorButton::Next:
            moveBy(1);
            break;
        case NavigatorButton::NextPage:
            moveBy(pageRows());
            break;
        case NavigatorButton::Last:
            moveBy(navigatorRecordCount());
            break;
        case NavigatorButton::Insert:
            // The option is checked here as well as in the button state, so a button index that
            // arrives while inserting is off has no effect.
            if (m_inserting) d->insert();
            break;
        case NavigatorButton::Append:
            if (m_inserting) d->append();
            break;
        case NavigatorButton::Delete:
            if (m_deleting && !d->isEmpty()) d->deleteRecord();
            break;
        case NavigatorButton::Edit:
            if (m_editing && !d->isEmpty()) d->edit();
            break;
        case NavigatorButton::Post:
            if (d->isEditing()) d->post();
            break;
        case NavigatorButton::Cancel:
            if (d->isEditing()) d->cancel();
            break;
        case NavigatorButton::Refresh: {
            // Taken before closing, because it marks the current record that is looked for again
            // after the data set is reopened.
            const db::Bookmark keep = d->bookmark();
            d->close();
            d->open();
            d->gotoBookmark(keep);
            break;
        }
        case NavigatorButton::SaveBookmark:
            m_savedBookmark = d->bookmark();
            // Shows at once that a bookmark is saved, as saving does not move the record.
            updateNavigatorInfo();
            break;
        case NavigatorButton::GotoBookmark:
            if (m_savedBookmark) d->gotoBookmark(m_savedBookmark);
            break;
        case NavigatorButton::Filter:
            setFilterRowVisible(!filterRowVisible());
            break;
        }
    } catch (const db::DbError& error) {
        // Data set errors, such as a refused post or delete, end here and are reported instead of
        // leaving the button handler.
        reportError(error.text());
    }
}

// --- selection ---------------------------------------------------------------

void GridTableView::setMultiSelect(bool on)
{
    m_multiSelect = on;
    m_table->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void GridTableView::setCellSelect(bool on)
{
    m_cellSelect = on;
    m_table->setSelectionBehavior(on ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
}

void GridTableView::selectAll()
{
    // In block mode only part of the rows may be loaded, and the table can select only rows it
    // has.
    m_model->fetchAll();
    if (m_multiSelect) m_table->selectAll();
}

void GridTableView::clearSelection()
{
    m_table->selectionModel()->clearSelection();
    // Clears the bookmarks of records without a table row too, which clearing the table's own
    // selection cannot reach.
    m_selected.clear();
    emit selectionChanged();
}

QList<db::Bookmark> GridTableView::selectedBookmarks() const
{
    QList<db::Bookmark> out;
    // Visible records come first, in the order shown. The second loop adds selected records that
    // are not among them, for example filtered out ones, in the set's own order, provided their
    // bookmarks are still valid.
    for (int v = 0; v < visibleRowCount(); ++v) {
        const db::Bookmark b = dataset()->recordIdAt(datasetRow(v));
        if (m_selected.contains(b)) out << b;
    }
    for (db::Bookmark b : m_selected)
        if (!out.contains(b) && dataset()->bookmarkValid(b)) out << b;
    return out;
}

int GridTableView::selectedCount() const
{
    return int(m_selected.size());
}

bool GridTableView::isSelected(db::Bookmark bookmark) const
{
    return m_selected.contains(bookmark);
}

void GridTableView::selectBookmark(db::Bookmark bookmark, bool selected)
{
    if (selected)
        m_selected.insert(bookmark);
    else
        m_selected.remove(bookmark);
    // Brings the table in line with the set, and drops the new bookmark again if it is not valid
    // in the data set.
    restoreSelection();
    emit selectionChanged();
}

void GridTableView::onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // Changes that restoreSelection makes itself are skipped, as they come from m_selected and
    // must not alter it.
    if (m_restoringSelection || !dataset()) return;
    // A record leaves the set only if its table row is no longer selected as a whole. Rows without
    // a data set row, such as group rows, are passed over here and below.
    for (const QModelIndex& i : deselected.indexes())
        if (tableDatasetRow(i.row()) >= 0 && !m_table->selectionModel()->isRowSelected(i.row(), {}))
            m_selected.remove(dataset()->recordIdAt(tableDatasetRow(i.row())));
    for (const QItemSelectionRange& range : selected)
        for (int r = range.top(); r <= range.bottom(); ++r)
            if (tableDatasetRow(r) >= 0) m_selected.insert(dataset()->recordIdAt(tableDatasetRow(r)));
    emit selectionChanged();
}

void GridTableView::restoreSelection()
{
    const db::Dataset* d = dataset();
    if (!d || !d->isActive()) return;
    // Bookmarks of records that are gone are dropped here, so m_selected does not go on counting
    // them.
    erase_if(m_selected, [d](db::Bookmark b) { return !d->bookmarkValid(b); });
    QItemSelection selection;
    for (db::Bookmark b : std::as_const(m_selected)) {
        // A selected record without a table row stays in m_selected but is left out of the table's
        // selection, and is selected again by a later call once it has a row.
        const int r = tableRowOf(d->rowOf(b));
        if (r >= 0) selection.select(m_groups->index(r, 0), m_groups->index(r, m_groups->columnCount() - 1));
    }
    // ClearAndSelect makes the table report deselected rows. Without the flag, onSelectionChanged
    // would take records out of the set while it is being shown.
    m_restoringSelection = true;
    m_table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    m_restoringSelection = false;
}

void GridTableView::deleteSelection()
{
    if (!m_deleting) return;
    try {
        deleteSelectedRecords();
    } catch (const db::DbError& error) {
        reportError(error.text());
    }
}

void GridTableView::deleteSelectedRecords()
{
    db::Dataset* d = dataset();
    if (!d || !d->isActive()) return;
    // A copy made before the first delete, since deleting changes the rows and may change
    // m_selected during the loop.
    const QList<db::Bookmark> bookmarks = selectedBookmarks();
    d->disableControls();
    // The guard turns the controls on again even when a delete throws; the error then goes on to
    // deleteSelection, which reports it.
    const auto enable = qScopeGuard([d] { d->enableControls(); });
    // A record that can no longer be reached is skipped, so the wrong current record is not
    // deleted in its place.
    for (db::Bookmark b : bookmarks)
        if (d->gotoBookmark(b)) d->deleteRecord();
    m_selected.clear();
}

QString GridTableView::copyText(bool selectedOnly) const
{
    // The text is to hold all records, not only the blocks loaded so far.
    m_model->fetchAll();
    QList<GridColumn*> shown;
    // Walks the header by visual position, so the columns are copied in the order the user sees
    // after moving them.
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int logical = m_header->logicalIndex(visual);
        // The header may have sections beyond the columns; they have no column to copy.
        if (logical < m_columns->count() && m_columns->at(logical)->isVisible())
            shown << m_columns->at(logical);
    }
    const auto line = [](const QStringList& cells) {
        return cells.join(QLatin1Char('\t')) + QLatin1String("\r\n");
    };
    QStringList captions;
    for (const GridColumn* c : shown)
        captions << m_model->headerData(m_columns->indexOf(c), Qt::Horizontal).toString();
    QString out = line(captions);
    for (int v = 0; v < visibleRowCount(); ++v) {
        const int row = datasetRow(v);
        // The caption line is written in either case, so copying with nothing selected gives the
        // captions alone.
        if (selectedOnly && !m_selected.contains(dataset()->recordIdAt(row))) continue;
        QStringList cells;
        for (const GridColumn* c : shown)
            cells << cellText(row, c);
        out += line(cells);
    }
    return out;
}

void GridTableView::copyToClipboard(bool selectedOnly)
{
    QApplication::clipboard()->setText(copyText(selectedOnly));
}

} // namespace grid
