#include "platform/grid/view/GridTableView.h"

#include "platform/db/DataSource.h"
#include "platform/db/DbError.h"
#include "platform/grid/GridTexts.h"
#include "platform/grid/editors/EditorFactory.h"
#include "platform/grid/filter/FilterRowInput.h"
#include "platform/grid/model/GridDataModel.h"
#include "platform/grid/model/LocalRowsProxy.h"
#include "platform/grid/summary/SummaryCalculator.h"
#include "platform/grid/view/GridFilterRow.h"
#include "platform/grid/view/GridFooter.h"
#include "platform/grid/view/GridHeader.h"
#include "platform/grid/view/GridItemDelegate.h"
#include "platform/grid/view/GridNavigator.h"
#include "platform/grid/view/GridTable_p.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace grid {

namespace {

constexpr int ExtraRowHeight = 22;

} // namespace

GridTableView::GridTableView(QWidget* parent)
    : QWidget(parent), m_columns(new GridColumns(this)), m_model(new GridDataModel(m_columns, this)),
      m_proxy(new LocalRowsProxy(m_model, m_columns, this)), m_noDataText(gridText(GridText::NoData))
{
    buildLayout();
    connect(this, &QObject::objectNameChanged, m_columns, &GridColumns::setOwnerName);
    connect(m_model, &GridDataModel::currentRowChanged, this, &GridTableView::onDatasetRowChanged);
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_loading = true; });
    connect(m_model, &QAbstractItemModel::modelReset, this, &GridTableView::onModelReset);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] {
        updateNavigatorInfo();
        restoreSelection();
    });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &GridTableView::updateNavigatorInfo);
    connect(m_model, &GridDataModel::stateChanged, this, &GridTableView::updateNavigatorInfo);
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this] {
        if (m_footer->isVisible()) m_footer->update();
    });
    connect(m_columns, &GridColumns::sortingChanged, this, &GridTableView::onSortingChanged);
    connect(m_columns, &GridColumns::layoutChanged, this, &GridTableView::onColumnsChanged);
    connect(m_columns, &GridColumns::columnChanged, this, &GridTableView::onColumnsChanged);
}

GridTableView::~GridTableView()
{
    // The model must not follow the source while the widgets go.
    m_model->setDataSource(nullptr);
}

void GridTableView::buildLayout()
{
    m_table = new GridTable(this);
    m_header = new GridHeader(m_columns, m_table);
    m_table->setHorizontalHeader(m_header);
    m_table->setModel(m_proxy);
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
            [this](const QModelIndex& index, const QString& message) {
                reportError(message);
                const QPersistentModelIndex keep(index);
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
        if (c != m_lastFocusedColumn) emit focusedColumnChanged(std::exchange(m_lastFocusedColumn, c), c);
    });

    m_newItemRow = new QLabel(gridText(GridText::NewItemRowInfo), m_header->extraArea());
    m_newItemRow->setObjectName(QStringLiteral("NewItemRow"));
    m_newItemRow->setIndent(4);
    m_newItemRow->installEventFilter(this);
    m_newItemRow->hide();

    m_filterBoxWidget = new QWidget(this);
    m_filterBoxWidget->setObjectName(QStringLiteral("FilterBox"));
    auto* boxLayout = new QHBoxLayout(m_filterBoxWidget);
    boxLayout->setContentsMargins(2, 1, 2, 1);
    auto* clear = new QToolButton(m_filterBoxWidget);
    clear->setObjectName(QStringLiteral("FilterBoxClear"));
    clear->setText(QStringLiteral("x"));
    clear->setToolTip(gridText(GridText::FilterBoxClear));
    connect(clear, &QToolButton::clicked, this, &GridTableView::clearFilter);
    m_filterBoxText = new QLabel(m_filterBoxWidget);
    boxLayout->addWidget(clear);
    boxLayout->addWidget(m_filterBoxText, 1);
    m_filterBoxWidget->hide();

    m_navigator = new GridNavigator(this);
    m_navigator->hide();
    connect(m_navigator, &GridNavigator::buttonClicked, this, [this](int index) {
        bool handled = false;
        emit navigatorButtonClicked(index, &handled);
        if (!handled) runNavigatorButton(index);
    });

    m_footer = new GridFooter(this, m_header);
    m_footer->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_footer);
    layout->addWidget(m_filterBoxWidget);
    layout->addWidget(m_navigator);

    connect(m_table->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &GridTableView::onCurrentChanged);
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &GridTableView::onSelectionChanged);
    connect(m_header, &GridHeader::sortRequested, this, &GridTableView::onSortRequested);
    connect(m_header, &GridHeader::filterButtonClicked, this,
            [this](int logical) { showColumnFilterPopup(m_columns->at(logical)); });
    connect(this, &GridTableView::filterChanged, this, &GridTableView::markFilteredColumns);
    connect(m_header, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (!m_autoWidth && logical < m_columns->count() && size > 0) m_columns->at(logical)->setWidth(size);
        layoutHeaderExtras();
    });
    connect(m_header, &QHeaderView::sectionMoved, this, [this] { layoutHeaderExtras(); });
    connect(m_table, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        emit cellClicked(datasetRow(i.row()), m_columns->at(i.column()));
    });
    connect(m_table, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        emit cellDoubleClicked(datasetRow(i.row()), m_columns->at(i.column()));
    });
    setEditing(true);
}

// --- data --------------------------------------------------------------------

db::DataSource* GridTableView::dataSource() const
{
    return m_model->dataSource();
}

void GridTableView::setDataSource(db::DataSource* source)
{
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
    m_proxy->setLocal(!on);
    m_model->setBlockMode(on);
    applyFilter();
}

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
    const int focused = focusedRow();
    m_proxy->applySorting();
    m_header->viewport()->update();
    restoreSelection();
    if (focused >= 0) onDatasetRowChanged(focused);
    emit sortingChanged(m_columns->sortedColumns());
}

// --- filtering ---------------------------------------------------------------

void GridTableView::applyFilter()
{
    bool applyLocally = !m_gridMode;
    emit filterAboutToChange(m_criteria, m_criteria.active ? m_criteria.filterText() : QString(),
                             &applyLocally);
    const int focused = focusedRow();
    if (applyLocally && !m_gridMode)
        m_proxy->setCriteria(m_criteria, m_filterOptions);
    else
        m_proxy->clearCriteria();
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

void GridTableView::onFilterRowEdited(GridColumn* column, const QString& text, bool)
{
    const db::Field* field = dataset() ? dataset()->findField(column->fieldName()) : nullptr;
    const db::FieldKind kind = field ? field->kind() : db::FieldKind::String;
    std::optional<FilterRowCondition> condition;
    try {
        condition = filterRowCondition(text, kind);
    } catch (const FilterInputError&) {
        m_filterRow->setInvalid(column, true);
        return;
    }
    m_filterRow->setInvalid(column, false);
    if (condition)
        m_criteria.setColumnItem(column->fieldName(), column, condition->op, {condition->value}, text);
    else
        m_criteria.removeColumnItem(column->fieldName());
    m_criteria.active = true;
    applyFilter();
}

void GridTableView::onFilterRowKey(GridColumn* column, QKeyEvent* event, bool* handled)
{
    const db::Field* field = dataset() ? dataset()->findField(column->fieldName()) : nullptr;
    const EditorSettings settings = editorSettings(column, -1, true);
    emit editKeyDown(column, event, true, effectiveEditorKind(settings, field), handled);
}

void GridTableView::updateFilterBox()
{
    const bool filtered = m_criteria.active && !m_criteria.isEmpty();
    m_filterBoxText->setText(m_criteria.filterText());
    m_filterBoxWidget->setVisible(m_filterBox == FilterBoxVisibility::Always ||
                                  (m_filterBox == FilterBoxVisibility::WhenFiltered && filtered));
}

// --- rows --------------------------------------------------------------------

bool GridTableView::newItemRowVisible() const
{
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
    return m_proxy->rowCount();
}

int GridTableView::datasetRow(int visible) const
{
    if (visible < 0 || visible >= m_proxy->rowCount()) return -1;
    return m_proxy->mapToSource(m_proxy->index(visible, 0)).row();
}

int GridTableView::visibleRow(int row) const
{
    const QAbstractItemModel* rows = m_proxy->sourceModel();
    if (row < 0 || row >= rows->rowCount()) return -1;
    return m_proxy->mapFromSource(rows->index(row, 0)).row();
}

int GridTableView::focusedRow() const
{
    if (m_serverModel) return serverFocusedRow();
    const db::Dataset* d = dataset();
    return d && d->isActive() && !d->isEmpty() ? d->recNo() - 1 : -1;
}

void GridTableView::setFocusedRow(int row)
{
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
    return current.isValid() ? m_columns->at(current.column()) : m_lastFocusedColumn;
}

void GridTableView::setFocusedColumn(GridColumn* column)
{
    const int c = m_columns->indexOf(column);
    if (c < 0) return;
    const int row = m_table->currentIndex().isValid() ? m_table->currentIndex().row() : 0;
    if (row < m_proxy->rowCount())
        m_table->selectionModel()->setCurrentIndex(m_proxy->index(row, c), QItemSelectionModel::NoUpdate);
}

QString GridTableView::cellText(int row, const GridColumn* column) const
{
    if (m_serverModel) return serverCellText(row, column);
    return m_model->displayText(row, m_columns->indexOf(column));
}

void GridTableView::onCurrentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    GridColumn* prevColumn = previous.isValid() ? m_columns->at(previous.column()) : m_lastFocusedColumn;
    GridColumn* column = current.isValid() ? m_columns->at(current.column()) : nullptr;
    if (column && column != prevColumn) {
        m_lastFocusedColumn = column;
        emit focusedColumnChanged(prevColumn, column);
    }
    if (m_syncing || !current.isValid()) return;
    db::Dataset* d = dataset();
    const int row = datasetRow(current.row());
    const int before = focusedRow();
    if (!d || row < 0 || row == before) return;
    m_syncing = true;
    try {
        d->setRecNo(row + 1);
    } catch (const db::DbError& error) {
        m_syncing = false;
        reportError(error.text());
        onDatasetRowChanged(focusedRow());
        return;
    }
    m_syncing = false;
    updateNavigatorInfo();
    emit focusedRecordChanged(before, focusedRow());
}

void GridTableView::onDatasetRowChanged(int row)
{
    if (m_syncing) return;
    m_syncing = true;
    const int visible = visibleRow(row);
    const QModelIndex current = m_table->currentIndex();
    const int column =
        current.isValid() ? current.column() : qMax(0, m_columns->indexOf(m_lastFocusedColumn));
    const int before = current.isValid() ? datasetRow(current.row()) : -1;
    if (visible >= 0 && column < m_proxy->columnCount()) {
        const QModelIndex target = m_proxy->index(visible, column);
        const auto flags = m_multiSelect ? QItemSelectionModel::NoUpdate
                                         : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
        m_table->selectionModel()->setCurrentIndex(target, flags);
        m_table->scrollTo(target);
    }
    m_syncing = false;
    updateNavigatorInfo();
    if (before != row) emit focusedRecordChanged(before, row);
}

void GridTableView::onModelReset()
{
    m_loading = false;
    applyColumnVisibility();
    if (m_gridMode)
        m_proxy->clearCriteria();
    else
        m_proxy->setCriteria(m_criteria, m_filterOptions);
    m_proxy->applySorting();
    restoreSelection();
    if (focusedRow() >= 0) onDatasetRowChanged(focusedRow());
    updateNavigatorInfo();
}

// --- columns -----------------------------------------------------------------

void GridTableView::onColumnsChanged()
{
    applyColumnVisibility();
    m_filterRow->setColumns(m_columns->all());
    layoutHeaderExtras();
    m_header->viewport()->update();
}

void GridTableView::applyColumnVisibility()
{
    for (int i = 0; i < m_columns->count() && i < m_proxy->columnCount(); ++i) {
        const GridColumn* column = m_columns->at(i);
        m_table->setColumnHidden(i, !column->isVisible());
        if (!m_autoWidth && column->isVisible() && m_header->sectionSize(i) != column->width())
            m_header->resizeSection(i, column->width());
    }
}

void GridTableView::layoutHeaderExtras()
{
    if (!m_filterRow || !m_newItemRow) return;
    const int rows = int(m_filterRowShown) + int(m_newItemRowShown);
    m_header->setExtraHeight(rows * ExtraRowHeight);
    const int width = m_header->width();
    int top = 0;
    if (m_filterRowShown) {
        m_filterRow->setGeometry(0, top, width, ExtraRowHeight);
        for (int i = 0; i < m_columns->count(); ++i) {
            GridColumn* column = m_columns->at(i);
            const bool shown = i < m_header->count() && !m_header->isSectionHidden(i);
            const QRect rect = shown ? QRect(m_header->sectionViewportPosition(i), 0,
                                             m_header->sectionSize(i) - 1, ExtraRowHeight - 1)
                                     : QRect();
            m_filterRow->placeEditor(column, rect);
        }
        top += ExtraRowHeight;
    }
    if (m_newItemRowShown) m_newItemRow->setGeometry(0, top, width, ExtraRowHeight);
}

// --- navigator ---------------------------------------------------------------

bool GridTableView::navigatorVisible() const
{
    return !m_navigator->isHidden();
}

void GridTableView::setNavigatorVisible(bool visible)
{
    m_navigator->setVisible(visible);
}

void GridTableView::updateNavigatorInfo()
{
    if (m_footer && m_footer->isVisible()) m_footer->update();
    const int row = focusedRow();
    const int visible = visibleRow(row);
    m_navigator->showPosition(visible < 0 ? 0 : visible + 1, visibleRowCount());
}

int GridTableView::pageRows() const
{
    const int rowHeight = qMax(1, m_table->verticalHeader()->defaultSectionSize());
    return qMax(1, m_table->viewport()->height() / rowHeight);
}

void GridTableView::moveBy(int rows)
{
    const int current = visibleRow(focusedRow());
    const int target = std::clamp(current + rows, 0, visibleRowCount() - 1);
    if (visibleRowCount() > 0) setFocusedRow(datasetRow(target));
}

void GridTableView::runNavigatorButton(int index)
{
    if (m_serverModel) return runServerNavigatorButton(index);
    db::Dataset* d = dataset();
    if (!d) return;
    try {
        switch (NavigatorButton(index)) {
        case NavigatorButton::First:
            moveBy(-visibleRowCount());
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
            moveBy(visibleRowCount());
            break;
        case NavigatorButton::Insert:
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
            const db::Bookmark keep = d->bookmark();
            d->close();
            d->open();
            d->gotoBookmark(keep);
            break;
        }
        case NavigatorButton::SaveBookmark:
            m_savedBookmark = d->bookmark();
            break;
        case NavigatorButton::GotoBookmark:
            if (m_savedBookmark) d->gotoBookmark(m_savedBookmark);
            break;
        case NavigatorButton::Filter:
            setFilterRowVisible(!filterRowVisible());
            break;
        }
    } catch (const db::DbError& error) {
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
    m_model->fetchAll();
    if (m_multiSelect) m_table->selectAll();
}

void GridTableView::clearSelection()
{
    m_table->selectionModel()->clearSelection();
    m_selected.clear();
    emit selectionChanged();
}

QList<db::Bookmark> GridTableView::selectedBookmarks() const
{
    QList<db::Bookmark> out;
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
    restoreSelection();
    emit selectionChanged();
}

void GridTableView::onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    if (m_restoringSelection || !dataset()) return;
    for (const QModelIndex& i : deselected.indexes())
        if (!m_table->selectionModel()->isRowSelected(i.row(), {}))
            m_selected.remove(dataset()->recordIdAt(datasetRow(i.row())));
    for (const QItemSelectionRange& range : selected)
        for (int r = range.top(); r <= range.bottom(); ++r)
            m_selected.insert(dataset()->recordIdAt(datasetRow(r)));
    emit selectionChanged();
}

void GridTableView::restoreSelection()
{
    const db::Dataset* d = dataset();
    if (!d || !d->isActive()) return;
    erase_if(m_selected, [d](db::Bookmark b) { return !d->bookmarkValid(b); });
    QItemSelection selection;
    for (db::Bookmark b : std::as_const(m_selected)) {
        const int v = visibleRow(d->rowOf(b));
        if (v >= 0) selection.select(m_proxy->index(v, 0), m_proxy->index(v, m_proxy->columnCount() - 1));
    }
    m_restoringSelection = true;
    m_table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    m_restoringSelection = false;
}

void GridTableView::deleteSelection()
{
    db::Dataset* d = dataset();
    if (!d || !d->isActive() || !m_deleting) return;
    const QList<db::Bookmark> bookmarks = selectedBookmarks();
    d->disableControls();
    try {
        for (db::Bookmark b : bookmarks)
            if (d->gotoBookmark(b)) d->deleteRecord();
    } catch (const db::DbError& error) {
        d->enableControls();
        reportError(error.text());
        return;
    }
    m_selected.clear();
    d->enableControls();
}

QString GridTableView::copyText(bool selectedOnly) const
{
    m_model->fetchAll();
    QList<GridColumn*> shown;
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int logical = m_header->logicalIndex(visual);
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

// --- options -----------------------------------------------------------------

void GridTableView::setEditing(bool on)
{
    m_editing = on;
    m_model->setEditable(on);
    QAbstractItemView::EditTriggers triggers = QAbstractItemView::NoEditTriggers;
    if (on) {
        triggers = QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                   QAbstractItemView::SelectedClicked;
        if (!m_incrementalSearch) triggers |= QAbstractItemView::AnyKeyPressed;
    }
    m_table->setEditTriggers(triggers);
}

void GridTableView::setIncrementalSearch(bool on)
{
    m_incrementalSearch = on;
    setEditing(m_editing);
}

void GridTableView::bestFit(GridColumn* column)
{
    for (int i = 0; i < m_columns->count(); ++i) {
        GridColumn* c = m_columns->at(i);
        if ((column && c != column) || !c->isVisible()) continue;
        const int content = m_table->sizeHintForColumn(i);
        const int caption = m_header->sectionSizeHint(i);
        c->setWidth(qMax(content, caption));
    }
}

void GridTableView::setColumnAutoWidth(bool on)
{
    m_autoWidth = on;
    m_header->setSectionResizeMode(on ? QHeaderView::Stretch : QHeaderView::Interactive);
    if (!on) applyColumnVisibility();
}

void GridTableView::setCellAutoHeight(bool on)
{
    m_autoHeight = on;
    m_table->setWordWrap(on);
    m_table->verticalHeader()->setSectionResizeMode(on ? QHeaderView::ResizeToContents : QHeaderView::Fixed);
}

void GridTableView::setStyles(const GridViewStyles& styles)
{
    m_styles = styles;
    QPalette headerPalette = m_header->palette();
    if (styles.header.background.isValid())
        headerPalette.setColor(QPalette::Button, styles.header.background);
    if (styles.header.textColor.isValid())
        headerPalette.setColor(QPalette::ButtonText, styles.header.textColor);
    m_header->setPalette(headerPalette);
    if (styles.header.font) m_header->setFont(*styles.header.font);
    m_table->viewport()->update();
}

void GridTableView::setCellDrawHook(CellDrawHook hook)
{
    m_cellDrawHook = std::move(hook);
    m_table->viewport()->update();
}

// --- footer ------------------------------------------------------------------

bool GridTableView::footerVisible() const
{
    return !m_footer->isHidden();
}

void GridTableView::setFooterVisible(bool visible)
{
    m_footer->setVisible(visible);
}

QVariant GridTableView::footerSummary(const GridColumn* column) const
{
    const SummarySetting& setting = column->summary(SummaryPosition::Footer);
    const db::Field* field = m_model->fieldAt(m_columns->indexOf(column));
    if (setting.kind == SummaryKind::None || !field) return {};
    std::vector<int> rows;
    rows.reserve(size_t(visibleRowCount()));
    for (int v = 0; v < visibleRowCount(); ++v)
        rows.push_back(datasetRow(v));
    return computeSummary(*field, setting.kind, rows);
}

QString GridTableView::footerText(const GridColumn* column) const
{
    if (m_serverModel) return serverFooterText(column);
    const db::Field* field = m_model->fieldAt(m_columns->indexOf(column));
    if (!field) return {};
    return summaryText(*field, column->summary(SummaryPosition::Footer), footerSummary(column));
}

// --- keys, editors, hit test -------------------------------------------------

EditorSettings GridTableView::editorSettings(GridColumn* column, int row, bool inFilterRow)
{
    EditorSettings settings = column->editor();
    emit editorSettingsForCell(column, row, inFilterRow, &settings);
    return settings;
}

void GridTableView::reportError(const QString& message)
{
    emit editError(message);
}

bool GridTableView::tableKeyPress(QKeyEvent* event)
{
    db::Dataset* d = dataset();
    if (!d || !d->isActive()) return false;
    try {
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
    m_table->setFocus();
}

bool GridTableView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_newItemRow && event->type() == QEvent::MouseButtonPress) {
        appendFromNewItemRow();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

GridHitInfo GridTableView::hitTest(const QPoint& pos) const
{
    GridHitInfo hit;
    const QPoint inHeader = m_header->mapFrom(this, pos);
    if (m_header->rect().contains(inHeader)) {
        const int logical = m_header->logicalIndexAt(inHeader.x());
        hit.column = logical >= 0 && logical < m_columns->count() ? m_columns->at(logical) : nullptr;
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
        if (index.isValid()) {
            hit.kind = GridHitInfo::Cell;
            hit.column = m_columns->at(index.column());
            hit.row = datasetRow(index.row());
        }
        return hit;
    }
    if (m_filterBoxWidget->isVisible() && m_filterBoxWidget->geometry().contains(pos))
        hit.kind = GridHitInfo::FilterBox;
    else if (m_navigator->isVisible() && m_navigator->geometry().contains(pos))
        hit.kind = GridHitInfo::Navigator;
    return hit;
}

} // namespace grid
