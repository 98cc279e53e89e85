/*
 * Joins the table, filter row, new item row, footer, group box, filter box and navigator into one
 * grid and keeps them in step with a data set. Rows pass from m_model through m_proxy, which
 * filters and sorts, to m_groups, which the table shows. The current record travels both ways:
 * onCurrentChanged moves the data set, onDatasetRowChanged moves the table, and m_syncing keeps
 * one from answering the other. The widgets are built before the constructor connects the model
 * and column signals, since the handlers use them.
 */
#include "platform/grid/view/GridTableView.h"

#include "platform/db/DbError.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/grid/GridTexts.h"
#include "platform/grid/editors/EditorFactory.h"
#include "platform/grid/filter/FilterRowInput.h"
#include "platform/grid/model/GridDataModel.h"
#include "platform/grid/model/GroupingProxy.h"
#include "platform/grid/model/LocalRowsProxy.h"
#include "platform/grid/view/GridFilterRow.h"
#include "platform/grid/view/GridFooter.h"
#include "platform/grid/view/GridHeader.h"
#include "platform/grid/view/GridItemDelegate.h"
#include "platform/grid/view/GridNavigator.h"
#include "platform/grid/view/GridTable_p.h"
#include "platform/grid/view/GroupByBox.h"
#include "platform/grid/view/LayoutBarrier.h"
#include "platform/ui/GuardedHandler.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace grid {

namespace {

constexpr int ExtraRowHeight = 22;

} // namespace

GridTableView::GridTableView(QWidget* parent)
    : QWidget(parent), m_columns(new GridColumns(this)), m_model(new GridDataModel(m_columns, this)),
      m_proxy(new LocalRowsProxy(m_model, m_columns, this)),
      m_groups(new GroupingProxy(m_proxy, m_columns, this)), m_noDataText(gridText(GridText::NoData))
{
    buildLayout();
    // The footer's sums stay until the rows or their values change.
    m_footerSummaries.clearOnChanges(m_model, m_proxy, this);
    connect(this, &QObject::objectNameChanged, m_columns, &GridColumns::setOwnerName);
    connect(m_model, &GridDataModel::currentRowChanged, this, &GridTableView::onDatasetRowChanged);
    // m_loading stays true from here until onModelReset has the new rows.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_loading = true; });
    connect(m_model, &QAbstractItemModel::modelReset, this, &GridTableView::onModelReset);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] {
        updateNavigatorInfo();
        restoreSelection();
    });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &GridTableView::updateNavigatorInfo);
    connect(m_model, &GridDataModel::stateChanged, this, &GridTableView::updateNavigatorInfo);
    connect(m_model, &GridDataModel::recordsAppended, this, &GridTableView::updateNavigatorInfo);
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this] {
        if (m_footer->isVisible()) m_footer->update();
    });
    connect(m_columns, &GridColumns::sortingChanged, this, &GridTableView::onSortingChanged);
    connect(m_columns, &GridColumns::layoutChanged, this, &GridTableView::onColumnsChanged);
    connect(m_columns, &GridColumns::columnChanged, this, &GridTableView::onColumnsChanged);
    connect(m_columns, &GridColumns::groupingChanged, this, &GridTableView::onGroupingChanged);
    connect(m_columns, &GridColumns::layoutChanged, this,
            [this] { m_groupByBox->setColumns(m_columns->groupedColumns()); });
}

GridTableView::~GridTableView()
{
    // The model must not follow the source while the widgets go.
    m_model->setDataSource(nullptr);
    // The view stops watching its parts before they go: a part's viewport is
    // still sending events while its scroll area is half destroyed.
    m_newItemRow->removeEventFilter(this);
    m_table->viewport()->removeEventFilter(this);
    // The parts call back into the view while they hide: they go while it is whole.
    QList<QPointer<QWidget>> parts;
    // Deleting one part may take another with it; its QPointer then reads null and the delete
    // below does nothing.
    for (QWidget* part : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        parts.append(part);
    for (const QPointer<QWidget>& part : parts)
        delete part.data();
}

void GridTableView::buildLayout()
{
    m_table = new GridTable(this);
    m_header = new GridHeader(m_columns, m_table);
    m_table->setHorizontalHeader(m_header);
    m_table->setModel(m_groups);
    // Focusing the grid focuses its cells, not the first editor of its filter row.
    setFocusProxy(m_table);
    // setHorizontalHeader has just connected these signals to column selection, so they can be cut
    // only after it. A press on a caption is left to sorting, filtering and dragging.
    disconnect(m_header, &QHeaderView::sectionPressed, m_table, nullptr);
    disconnect(m_header, &QHeaderView::sectionEntered, m_table, nullptr);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setWordWrap(false);
    auto* delegate = new GridItemDelegate(this);
    m_table->setItemDelegate(delegate);
    connect(delegate, &GridItemDelegate::editRefused, this,
            [this, delegate](const QModelIndex& index, const QString& message) {
                reportError(message);
                if (delegate->finishing()) return; // the dataset moves on: the editor stays closed
                // Follows the cell if rows are moved before the queued call runs, and turns
                // invalid if its row goes.
                const QPersistentModelIndex keep(index);
                // Queued, so that the editor opens again after the closing now under way has
                // finished and not in the middle of it.
                QMetaObject::invokeMethod(
                    this,
                    [this, keep] {
                        if (keep.isValid()) m_table->edit(keep);
                    },
                    Qt::QueuedConnection);
            });

    m_filterRow = new GridFilterRow(m_header->extraArea());
    m_filterRow->setInfoText(gridText(GridText::FilterRowInfo));
    m_filterRow->hide();
    connect(m_filterRow, &GridFilterRow::textEdited, this, [this](GridColumn* c, const QString& t) {
        if (m_filterRowApply == FilterRowApply::Immediately) onFilterRowEdited(c, t, false);
    });
    connect(m_filterRow, &GridFilterRow::returnPressed, this,
            [this](GridColumn* c) { onFilterRowEdited(c, m_filterRow->text(c), true); });
    connect(m_filterRow, &GridFilterRow::keyPressed, this, &GridTableView::onFilterRowKey);
    connect(m_filterRow, &GridFilterRow::editorFocused, this, [this](GridColumn* c) {
        // Entering a filter editor counts as focusing its column, though the table's current cell
        // stays. std::exchange stores the new column and passes on the one it replaces.
        if (c != m_lastFocusedColumn) emit focusedColumnChanged(std::exchange(m_lastFocusedColumn, c), c);
    });

    m_newItemRow = new QLabel(gridText(GridText::NewItemRowInfo), m_header->extraArea());
    m_newItemRow->setObjectName(QStringLiteral("NewItemRow"));
    m_newItemRow->setIndent(4);
    m_newItemRow->installEventFilter(this);
    m_table->viewport()->installEventFilter(this);
    m_newItemRow->hide();

    m_filterBoxWidget = new QWidget(this);
    m_filterBoxWidget->setObjectName(QStringLiteral("FilterBox"));
    auto* boxLayout = new QHBoxLayout(m_filterBoxWidget);
    boxLayout->setContentsMargins(2, 1, 2, 1);
    auto* clear = new QToolButton(m_filterBoxWidget);
    clear->setObjectName(QStringLiteral("FilterBoxClear"));
    clear->setText(QStringLiteral("x"));
    clear->setToolTip(gridText(GridText::FilterBoxClear));
    connect(clear, &QToolButton::clicked, this, ui::guarded(this, &GridTableView::clearFilter));
    m_filterBoxText = new QLabel;
    boxLayout->addWidget(clear);
    boxLayout->addWidget(new LayoutBarrier(m_filterBoxText, m_filterBoxWidget), 1);
    m_filterBoxWidget->hide();

    m_navigator = new GridNavigator(this);
    m_navigator->hide();
    connect(m_navigator, &GridNavigator::buttonClicked, this, ui::guarded([this](int index) {
                bool handled = false;
                // A slot that sets handled takes the click over, and the built-in action is
                // skipped.
                emit navigatorButtonClicked(index, &handled);
                if (!handled) runNavigatorButton(index);
            }));

    m_groupByBox = new GroupByBox(this);
    m_groupByBox->hide();
    connect(m_header, &GridHeader::groupDragRequested, m_groupByBox, &GroupByBox::dragColumn);
    connect(m_header, &GridHeader::groupedColumnDropped, this, &GridTableView::ungroupAt);

    m_footer = new GridFooter(this, m_header);
    m_footer->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_groupByBox);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_footer);
    layout->addWidget(m_filterBoxWidget);
    layout->addWidget(m_navigator);

    connect(m_model, &GridDataModel::finishInputRequested, delegate, &GridItemDelegate::finishEditor);
    // The selection model must be fetched after setModel, which gives the table a new one;
    // connections to an earlier one would stay silent.
    connect(m_table->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &GridTableView::onCurrentChanged);
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &GridTableView::onSelectionChanged);
    connect(m_header, &GridHeader::sortRequested, this, &GridTableView::onSortRequested);
    connect(m_header, &GridHeader::filterButtonClicked, this,
            [this](int logical) { showColumnFilterPopup(m_columns->at(logical)); });
    connect(this, &GridTableView::filterChanged, this, &GridTableView::markFilteredColumns);
    connect(m_header, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        // A section being hidden reports 0; its column keeps its width.
        GridColumn* column = logical < m_columns->count() ? m_columns->at(logical) : nullptr;
        // Widths set while fitting are results, not wishes: storing them would lose the widths the
        // columns were given. Grouped columns have no section of their own to take a width from.
        if (!m_autoWidth && !m_fittingWidths && column && column->isVisible() && column->groupIndex() < 0 &&
            !m_header->isSectionHidden(logical))
            column->setWidth(size);
        layoutHeaderExtras();
    });
    connect(m_header, &QHeaderView::sectionMoved, this, [this] { layoutHeaderExtras(); });
    connect(m_table, &QAbstractItemView::clicked, this, ui::guarded([this](const QModelIndex& i) {
                // A click anywhere on a group row folds or unfolds it. Other rows report a click
                // only if they stand for a data set row, and the signal carries that row, not the
                // table's.
                if (m_groups->rowKind(i.row()) == GroupingProxy::GroupRow)
                    m_groups->setExpanded(i.row(), !m_groups->isExpanded(i.row()));
                else if (tableDatasetRow(i.row()) >= 0)
                    emit cellClicked(tableDatasetRow(i.row()), m_columns->at(i.column()));
            }));
    connect(m_table, &QAbstractItemView::doubleClicked, this, ui::guarded([this](const QModelIndex& i) {
                if (tableDatasetRow(i.row()) >= 0)
                    emit cellDoubleClicked(tableDatasetRow(i.row()), m_columns->at(i.column()));
            }));
    setEditing(true);
}

// --- data --------------------------------------------------------------------

db::DataSource* GridTableView::dataSource() const
{
    return m_model->dataSource();
}

void GridTableView::setDataSource(db::DataSource* source)
{
    // Goes first: if the new source resets the model, restoreSelection must not bring back rows
    // picked in the old data set.
    m_selected.clear();
    m_model->setDataSource(source);
}

db::Dataset* GridTableView::dataset() const
{
    return m_model->dataset();
}

QTableView* GridTableView::tableView() const
{
    return m_table;
}

// Fills an empty column list from an open data set. With columns already there it does nothing, so
// it can be called again without doubling them.
void GridTableView::createColumnsForFields()
{
    const db::Dataset* d = dataset();
    if (!m_columns->isEmpty() || !d || !d->isActive()) return;
    m_columns->setOwnerName(objectName());
    m_columns->addForFields(*d);
}

void GridTableView::setGridMode(bool on)
{
    if (m_gridMode == on || (m_serverModel && !on)) return; // server mode never filters locally
    m_gridMode = on;
    updateDataMode();
    applyFilter();
}

// --- rows --------------------------------------------------------------------

bool GridTableView::newItemRowVisible() const
{
    // Answers from the flag, not from the label, which is not visible as long as the grid itself
    // is hidden. layoutHeaderExtras relies on the same flag.
    return m_newItemRowShown;
}

void GridTableView::setNewItemRowVisible(bool visible)
{
    m_newItemRowShown = visible;
    m_newItemRow->setVisible(visible);
    layoutHeaderExtras();
}

QString GridTableView::newItemRowText() const
{
    return m_newItemRow->text();
}

void GridTableView::setNewItemRowText(const QString& text)
{
    m_newItemRow->setText(text);
}

void GridTableView::setNoDataText(const QString& text)
{
    m_noDataText = text;
    m_table->viewport()->update();
}

int GridTableView::visibleRowCount() const
{
    return m_groups->recordCount();
}

int GridTableView::datasetRow(int visible) const
{
    return m_groups->datasetRowOfRecord(visible);
}

int GridTableView::visibleRow(int row) const
{
    return m_groups->recordOfDatasetRow(row);
}

// Row numbers come in three kinds. datasetRow and visibleRow convert between data set rows and
// shown records; this method and tableRowOf convert between data set rows and table rows, where
// group and footer rows count as well. Mixing them up shows once the grid is sorted, filtered or
// grouped.
int GridTableView::tableDatasetRow(int tableRow) const
{
    return m_groups->datasetRow(tableRow);
}

int GridTableView::tableRowOf(int datasetRow) const
{
    return m_groups->rowOfDatasetRow(datasetRow);
}

int GridTableView::focusedRow() const
{
    if (m_serverModel) return serverFocusedRow();
    const db::Dataset* d = dataset();
    // recNo counts from 1 and rows here from 0, so record 3 is row 2. A closed or empty data set
    // gives -1.
    return d && d->isActive() && !d->isEmpty() ? d->recNo() - 1 : -1;
}

// Moves to a data set row, counted from 0. Rows out of range are ignored, and a refused move is
// reported and not thrown.
void GridTableView::setFocusedRow(int row)
{
    // There is no data set record to move in server mode, so just the table's current cell is set.
    if (m_serverModel) return onDatasetRowChanged(row);
    db::Dataset* d = dataset();
    if (!d || !d->isActive() || row < 0 || row >= d->recordCount()) return;
    try {
        d->setRecNo(row + 1);
    } catch (const db::DbError& error) {
        reportError(error.text());
    }
}

GridColumn* GridTableView::focusedColumn() const
{
    const QModelIndex current = m_table->currentIndex();
    // Without a current cell, as in an empty grid, the column focused last still answers.
    return current.isValid() ? m_columns->at(current.column()) : m_lastFocusedColumn;
}

void GridTableView::setFocusedColumn(GridColumn* column)
{
    const int c = m_columns->indexOf(column);
    if (c < 0) return;
    // With no current cell the first table row is taken, which can move the data set there through
    // onCurrentChanged. NoUpdate leaves the selected rows alone.
    const int row = m_table->currentIndex().isValid() ? m_table->currentIndex().row() : 0;
    if (row < m_groups->rowCount())
        m_table->selectionModel()->setCurrentIndex(m_groups->index(row, c), QItemSelectionModel::NoUpdate);
}

QString GridTableView::cellText(int row, const GridColumn* column) const
{
    if (m_serverModel) return serverCellText(row, column);
    return m_model->displayText(row, m_columns->indexOf(column));
}

// Reports a column change first, even while syncing, and then moves the data set to the new row. A
// cell on a row without a data set row, such as a group row, leaves the record where it is.
void GridTableView::onCurrentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    GridColumn* prevColumn = previous.isValid() ? m_columns->at(previous.column()) : m_lastFocusedColumn;
    GridColumn* column = current.isValid() ? m_columns->at(current.column()) : nullptr;
    if (column && column != prevColumn) {
        m_lastFocusedColumn = column;
        emit focusedColumnChanged(prevColumn, column);
    }
    // While rows are changing, the table shifts its current cell by itself; following it would
    // move the data set to a record nobody chose.
    if (m_syncing || !current.isValid() || m_model->isChangingRows()) return;
    db::Dataset* d = dataset();
    const int row = tableDatasetRow(current.row());
    const int before = focusedRow();
    if (!d || row < 0 || row == before) return;
    m_syncing = true;
    try {
        d->setRecNo(row + 1);
    } catch (const db::DbError& error) {
        // Must be cleared before onDatasetRowChanged, which returns at once while it is set. That
        // call puts the table back on the record the data set still holds.
        m_syncing = false;
        reportError(error.text());
        onDatasetRowChanged(focusedRow());
        return;
    }
    m_syncing = false;
    updateNavigatorInfo();
    // Read again rather than taken from row, so the signal names the record the data set really
    // ended on.
    emit focusedRecordChanged(before, focusedRow());
}

void GridTableView::onDatasetRowChanged(int row)
{
    if (m_syncing) return;
    m_syncing = true;
    // A record inside a collapsed group has no table row. Its groups are opened first, and the row
    // is looked up again below.
    if (tableRowOf(row) < 0) m_groups->expandTo(row);
    const int visible = tableRowOf(row);
    const QModelIndex current = m_table->currentIndex();
    // Keeps the column when the record changes. If none was focused yet, indexOf gives -1 and qMax
    // turns that into column 0.
    const int column =
        current.isValid() ? current.column() : qMax(0, m_columns->indexOf(m_lastFocusedColumn));
    const int before = current.isValid() ? tableDatasetRow(current.row()) : -1;
    if (visible >= 0 && column < m_groups->columnCount()) {
        const QModelIndex target = m_groups->index(visible, column);
        // With multi-select, moving the current record must not drop the rows picked so far;
        // otherwise the selection follows it.
        const auto flags = m_multiSelect ? QItemSelectionModel::NoUpdate
                                         : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
        m_table->selectionModel()->setCurrentIndex(target, flags);
        m_table->scrollTo(target);
    }
    m_syncing = false;
    updateNavigatorInfo();
    // before is -1 when there was no current cell. If the table already stood on the record, no
    // signal goes out.
    if (before != row) emit focusedRecordChanged(before, row);
}

void GridTableView::onModelReset()
{
    m_loading = false;
    applyColumnVisibility();
    // Filter and sort both change the rows under m_groups, so the two steps stay between
    // beginSourceChange and endSourceChange.
    m_groups->beginSourceChange();
    if (loadsInBlocks())
        m_proxy->clearCriteria();
    else
        m_proxy->setCriteria(m_criteria, m_filterOptions);
    m_proxy->applySorting();
    m_groups->endSourceChange();
    // Selection and current row come last, because they look up table rows that exist only once
    // filtering, sorting and grouping are done.
    restoreSelection();
    if (focusedRow() >= 0) onDatasetRowChanged(focusedRow());
    updateNavigatorInfo();
}

// --- columns -----------------------------------------------------------------

void GridTableView::onColumnsChanged()
{
    applyColumnVisibility();
    // The filter row needs its new columns before layoutHeaderExtras places an editor for them.
    m_filterRow->setColumns(m_columns->all());
    layoutHeaderExtras();
    m_header->viewport()->update();
}

QList<GridColumn*> GridTableView::visibleColumnsInShownOrder() const
{
    QList<GridColumn*> shown;
    // Walks the header by visual position, so dragged columns come in the order seen: if section 2
    // was moved to the front, visual 0 gives logical 2 and column 2 leads the list.
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int logical = m_header->logicalIndex(visual);
        if (logical < 0 || logical >= m_columns->count()) continue;
        GridColumn* column = m_columns->at(logical);
        if (column->isVisible()) shown << column;
    }
    return shown;
}

void GridTableView::applyColumnVisibility()
{
    // Bound by both counts, as the column list and the model can differ in length while columns
    // are being changed.
    for (int i = 0; i < m_columns->count() && i < m_groups->columnCount(); ++i) {
        const GridColumn* column = m_columns->at(i);
        // A grouped column shows in its group rows instead.
        m_table->setColumnHidden(i, !column->isVisible() || column->groupIndex() >= 0);
    }
    fitColumnWidths();
}

void GridTableView::layoutHeaderExtras()
{
    // The table calls this from updateGeometries, which can happen while buildLayout has not made
    // these rows yet.
    if (!m_filterRow || !m_newItemRow) return;
    // With both rows shown, 2 * 22 = 44 pixels are added to the header: the filter row lies at 0
    // and the new item row at 22. With the filter row off, the new item row moves up to 0.
    const int rows = int(m_filterRowShown) + int(m_newItemRowShown);
    m_header->setExtraHeight(rows * ExtraRowHeight);
    const int width = m_header->width();
    int top = 0;
    if (m_filterRowShown) {
        m_filterRow->setGeometry(0, top, width, ExtraRowHeight);
        for (int i = 0; i < m_columns->count(); ++i) {
            GridColumn* column = m_columns->at(i);
            const bool shown = i < m_header->count() && !m_header->isSectionHidden(i);
            // sectionViewportPosition includes the scroll offset, which is why scrolling sideways
            // calls for a new layout. One pixel is left free at the right and bottom; a hidden
            // column's editor gets an empty rectangle.
            const QRect rect = shown ? QRect(m_header->sectionViewportPosition(i), 0,
                                             m_header->sectionSize(i) - 1, ExtraRowHeight - 1)
                                     : QRect();
            // Announced as its column's header reads (a field's label when the column has no caption).
            const QString caption = i < m_header->count()
                                        ? m_header->model()->headerData(i, Qt::Horizontal).toString()
                                        : shownCaption(*column, nullptr);
            m_filterRow->placeEditor(column, rect, caption);
        }
        top += ExtraRowHeight;
    }
    if (m_newItemRowShown) m_newItemRow->setGeometry(0, top, width, ExtraRowHeight);
}

// --- keys, editors, hit test -------------------------------------------------

EditorSettings GridTableView::editorSettings(GridColumn* column, int row, bool inFilterRow)
{
    // Slots change a copy, for this cell alone, and the column keeps its own settings. The pointer
    // is good only during the emit, so they must be connected directly.
    EditorSettings settings = column->editor();
    emit editorSettingsForCell(column, row, inFilterRow, &settings);
    return settings;
}

void GridTableView::reportError(const QString& message)
{
    emit editError(message);
}

// Returns true when the key is used up; with false the table handles it as usual. Group rows and
// the filter row are asked before the data set, so they work without an active one.
bool GridTableView::tableKeyPress(QKeyEvent* event)
{
    if (groupRowKeyPress(event)) return true;
    if (enterFilterRowFromFirstRow(event)) return true;
    db::Dataset* d = dataset();
    if (!d || !d->isActive()) return false;
    try {
        // Escape is taken only while a record is being edited, so at other times it keeps its
        // usual meaning.
        if (event->key() == Qt::Key_Escape && d->isEditing()) {
            d->cancel();
            return true;
        }
        if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier && m_inserting &&
            m_editing) {
            d->insert();
            return true;
        }
    } catch (const db::DbError& error) {
        reportError(error.text());
        // The key counts as used although it failed, or the table would act on it as well.
        return true;
    }
    return false;
}

void GridTableView::appendFromNewItemRow()
{
    db::Dataset* d = dataset();
    if (!d || !d->isActive() || !m_inserting) return;
    try {
        d->append();
    } catch (const db::DbError& error) {
        reportError(error.text());
        return;
    }
    // Focus moves to the cells only after the append worked; a refused one leaves it where it was.
    m_table->setFocus();
}

bool GridTableView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_newItemRow && event->type() == QEvent::MouseButtonPress) {
        appendFromNewItemRow();
        return true;
    }
    // Show is watched besides Resize, so widths are also fitted when the viewport first appears.
    // The event is passed on, unlike the press above.
    if (watched == m_table->viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        fitColumnWidths();
    return QWidget::eventFilter(watched, event);
}

// Tells what lies at a point given in the grid's own coordinates. The header is tested first, then
// the cells, then the bars around them; a point that meets none of them returns the default
// GridHitInfo.
GridHitInfo GridTableView::hitTest(const QPoint& pos) const
{
    GridHitInfo hit;
    const QPoint inHeader = m_header->mapFrom(this, pos);
    if (m_header->rect().contains(inHeader)) {
        const int logical = m_header->logicalIndexAt(inHeader.x());
        hit.column = logical >= 0 && logical < m_columns->count() ? m_columns->at(logical) : nullptr;
        // With captionTop 20 and captionHeight 24, y 10 is a band and y 30 a caption. The filter
        // row, if shown, takes 44 to 65, and what is left below belongs to the new item row.
        const int captionBottom = m_header->captionTop() + m_header->captionHeight();
        if (inHeader.y() < m_header->captionTop()) {
            hit.kind = GridHitInfo::Band;
            hit.band = m_header->bandAt(inHeader);
        } else if (inHeader.y() < captionBottom) {
            hit.kind = GridHitInfo::Header;
        } else if (m_filterRowShown && inHeader.y() < captionBottom + ExtraRowHeight) {
            hit.kind = GridHitInfo::FilterRow;
        } else {
            hit.kind = GridHitInfo::NewItemRow;
        }
        return hit;
    }
    const QPoint inViewport = m_table->viewport()->mapFrom(this, pos);
    if (m_table->viewport()->rect().contains(inViewport)) {
        const QModelIndex index = m_table->indexAt(inViewport);
        // Space below the last row has no index, so the hit keeps its default kind.
        if (index.isValid()) {
            const GroupingProxy::RowKind kind = m_groups->rowKind(index.row());
            hit.kind = kind == GroupingProxy::GroupRow         ? GridHitInfo::GroupRow
                       : kind == GroupingProxy::GroupFooterRow ? GridHitInfo::GroupFooter
                                                               : GridHitInfo::Cell;
            hit.column = m_columns->at(index.column());
            hit.row = tableDatasetRow(index.row());
        }
        return hit;
    }
    // Visibility is asked too, as a hidden bar keeps the geometry it had before.
    if (m_footer->isVisible() && m_footer->geometry().contains(pos)) {
        hit.kind = GridHitInfo::Footer;
        // The footer has no sections of its own, so the column is found from the header at the
        // same x; y does not matter for that.
        const int logical = m_header->logicalIndexAt(m_header->mapFrom(this, QPoint(pos.x(), 0)).x());
        hit.column = logical >= 0 && logical < m_columns->count() ? m_columns->at(logical) : nullptr;
        return hit;
    }
    if (m_groupByBox->isVisible() && m_groupByBox->geometry().contains(pos)) {
        hit.kind = GridHitInfo::GroupByBox;
        return hit;
    }
    if (m_filterBoxWidget->isVisible() && m_filterBoxWidget->geometry().contains(pos))
        hit.kind = GridHitInfo::FilterBox;
    else if (m_navigator->isVisible() && m_navigator->geometry().contains(pos))
        hit.kind = GridHitInfo::Navigator;
    return hit;
}

} // namespace grid
