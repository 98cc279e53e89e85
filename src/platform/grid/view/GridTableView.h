#pragma once

#include "platform/db/dataset/Dataset.h"
#include "platform/grid/columns/GridColumns.h"
#include "platform/grid/filter/FilterCriteria.h"
#include "platform/grid/filter/FilterEvaluator.h"
#include "platform/grid/model/GroupingProxy.h"
#include "platform/grid/summary/SummaryCache.h"
#include "platform/grid/view/ColumnCustomizationPopup.h"
#include "platform/grid/view/GridViewStyles.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

class QItemSelection;
class QKeyEvent;
class QLabel;
class QTableView;
class QToolButton;

namespace db {
class DataSource;
}

namespace grid {

class GridDataModel;
class GridFilterRow;
class GridHeader;
class GridNavigator;
class GridTable;
class GroupByBox;
class LocalRowsProxy;
class ServerModeModel;
class ColumnFilterPopup;

// How the filter row applies a typed value.
enum class FilterRowApply
{
    Immediately,
    OnEnter
};

// When the filter box (the filter text with a clear button) shows.
enum class FilterBoxVisibility
{
    Never,
    Always,
    WhenFiltered
};

// Quick column customization: the column chooser opened from the header's corner.
enum class ColumnCustomization
{
    Off,
    On,            // show and hide columns
    WithReordering // and change their order
};

// What a point of the view shows.
struct GridHitInfo
{
    enum Kind
    {
        None,
        Band,
        Header,
        FilterRow,
        NewItemRow,
        Cell,
        Footer,
        FilterBox,
        Navigator,
        GroupByBox,
        GroupRow,
        GroupFooter
    };
    Kind kind = None;
    GridColumn* column = nullptr;
    int row = -1; // dataset row of a cell; -1 on a group or group-footer row
    int band = -1;
};

// A table view over a data source: banded header with sort glyphs, filter
// row, new-item row, the rows, filter box and navigator. The columns are
// GridColumn objects (columns()); the view's component name is its
// objectName and prefixes its columns' names.
//
// One cursor: the focused row follows the dataset's current record and
// moving the focus moves the dataset (which posts a pending edit; a refused
// post keeps the focus on the edited row). Edits go through the dataset.
// Escape cancels the edit of the record.
//
// Local mode (default) sorts and filters in the view without touching the
// dataset. Grid mode (setGridMode) only reports sort and filter changes
// (sortingChanged, filterAboutToChange) and takes rows in blocks; grouping
// suspends it (all rows, filtered and grouped in the view).
class GridTableView : public QWidget
{
    Q_OBJECT

public:
    explicit GridTableView(QWidget* parent = nullptr);
    ~GridTableView() override;

    // --- data ---
    db::DataSource* dataSource() const;
    void setDataSource(db::DataSource* source);
    db::Dataset* dataset() const;
    GridColumns& columns() const { return *m_columns; }
    // The visible columns from left to right as the header shows them (the
    // user may have dragged them).
    QList<GridColumn*> visibleColumnsInShownOrder() const;
    // The width Column's content takes: its header and the first page of
    // values (what a column without a stored width is fitted to).
    int contentWidth(const GridColumn* column) const;
    // One column per field of the open dataset, when the view has none.
    void createColumnsForFields();
    GridDataModel* dataModel() const { return m_model; }
    // The inner item view (for tests and printing).
    QTableView* tableView() const;
    bool gridMode() const { return m_gridMode; }
    void setGridMode(bool on);
    // True while the view takes new rows from the dataset (open, reset, a block).
    bool isLoading() const { return m_loading; }

    // --- server mode ---
    // Rows, sorting, filter, groups and footer summaries come from the
    // server-mode model (its columns must be columns()); null goes back to
    // the data source. The view stays in grid mode while a model is set.
    ServerModeModel* serverModel() const;
    void setServerModel(ServerModeModel* model);

    // --- header and bands ---
    GridHeader* header() const { return m_header; }
    QStringList bandCaptions() const;
    void setBandCaptions(const QStringList& captions);
    void setBandsVisible(bool visible);
    // Sorting: columns in order; raises sortingChanged.
    void setSorting(const QList<SortedColumn>& sorted);
    void clearSorting();

    // --- filtering ---
    // The criteria of the view; call applyFilter() after changing them.
    FilterCriteria& filterCriteria() { return m_criteria; }
    const FilterCriteria& filterCriteria() const { return m_criteria; }
    // Raises filterAboutToChange, then filters locally unless a handler said
    // not to (or the view is in grid mode).
    void applyFilter();
    void clearFilter();
    bool filterRowVisible() const;
    void setFilterRowVisible(bool visible);
    QString filterRowInfoText() const;
    void setFilterRowInfoText(const QString& text);
    FilterRowApply filterRowApply() const { return m_filterRowApply; }
    void setFilterRowApply(FilterRowApply apply) { m_filterRowApply = apply; }
    // The text of a column's filter-row editor; setting it applies it as if typed and confirmed.
    QString filterRowText(const GridColumn* column) const;
    void setFilterRowText(GridColumn* column, const QString& text);
    bool filterRowFocused() const;
    FilterEvaluationOptions filterOptions() const { return m_filterOptions; }
    void setFilterOptions(FilterEvaluationOptions options);
    // Filter buttons in the column captions; each opens the column's filter list.
    bool columnFilterButtons() const;
    void setColumnFilterButtons(bool on);
    // Opens the filter list of a column under its caption (the list closes itself).
    ColumnFilterPopup* showColumnFilterPopup(GridColumn* column);
    FilterBoxVisibility filterBoxVisibility() const { return m_filterBox; }
    void setFilterBoxVisibility(FilterBoxVisibility visibility);

    // --- column chooser ---
    ColumnCustomization columnCustomization() const { return m_customization; }
    // On: a button in the header's left corner (over a blank indicator
    // column) opens the chooser.
    void setColumnCustomization(ColumnCustomization mode);
    // The corner button; null while the option is off.
    QToolButton* customizationButton() const { return m_customizationButton; }
    // Opens the chooser under the corner button (it closes itself); null while the option is off.
    ColumnCustomizationPopup* showCustomizationPopup();

    // --- rows ---
    bool newItemRowVisible() const;
    void setNewItemRowVisible(bool visible);
    QString newItemRowText() const;
    void setNewItemRowText(const QString& text);
    // Shown over an empty view.
    QString noDataText() const { return m_noDataText; }
    void setNoDataText(const QString& text);
    // Visible (filtered, sorted, grouped) records and the dataset row behind
    // each, in view order; records of collapsed groups count.
    int visibleRowCount() const;
    int datasetRow(int visibleRow) const;
    int visibleRow(int datasetRow) const;
    // The dataset row of the focused row, -1 when none.
    int focusedRow() const;
    void setFocusedRow(int datasetRow);
    GridColumn* focusedColumn() const;
    void setFocusedColumn(GridColumn* column);
    // The text a cell shows.
    QString cellText(int datasetRow, const GridColumn* column) const;

    // --- navigator ---
    GridNavigator* navigator() const { return m_navigator; }
    bool navigatorVisible() const;
    void setNavigatorVisible(bool visible);
    // Performs a navigator button's default action.
    void runNavigatorButton(int index);

    // --- selection ---
    bool multiSelect() const { return m_multiSelect; }
    void setMultiSelect(bool on);
    bool cellSelect() const { return m_cellSelect; }
    void setCellSelect(bool on);
    void selectAll();
    void clearSelection();
    // Selected records (kept by bookmark across sorting, filtering and resets).
    QList<db::Bookmark> selectedBookmarks() const;
    int selectedCount() const;
    bool isSelected(db::Bookmark bookmark) const;
    void selectBookmark(db::Bookmark bookmark, bool selected = true);
    // The user's delete: the selected records through the dataset, asking
    // nothing, when the deleting option allows it; an error is reported.
    void deleteSelection();
    // Deletes the selected records through the dataset whatever the options;
    // a db::DbError stops it and reaches the caller.
    void deleteSelectedRecords();
    // Tab-separated rows with a caption line, CRLF line ends.
    QString copyText(bool selectedOnly) const;
    void copyToClipboard(bool selectedOnly);

    // --- options ---
    bool editing() const { return m_editing; }
    void setEditing(bool on);
    bool inserting() const { return m_inserting; }
    void setInserting(bool on)
    {
        m_inserting = on;
        updateNavigatorInfo();
    }
    bool deleting() const { return m_deleting; }
    void setDeleting(bool on)
    {
        m_deleting = on;
        updateNavigatorInfo();
    }
    bool incrementalSearch() const { return m_incrementalSearch; }
    void setIncrementalSearch(bool on);
    // Fits the column (all visible columns when null) to its content.
    void bestFit(GridColumn* column = nullptr);
    bool columnAutoWidth() const { return m_autoWidth; }
    void setColumnAutoWidth(bool on);
    bool cellAutoHeight() const { return m_autoHeight; }
    void setCellAutoHeight(bool on);

    // --- styles ---
    const GridViewStyles& styles() const { return m_styles; }
    void setStyles(const GridViewStyles& styles);
    const CellDrawHook& cellDrawHook() const { return m_cellDrawHook; }
    void setCellDrawHook(CellDrawHook hook);

    // --- footer ---
    bool footerVisible() const;
    void setFooterVisible(bool visible);
    // The column's footer summary over the visible rows (null for none).
    QVariant footerSummary(const GridColumn* column) const;
    QString footerText(const GridColumn* column) const;

    // --- grouping ---
    bool groupByBoxVisible() const;
    void setGroupByBoxVisible(bool visible);
    // Groups by the column at the level (0 the outermost, -1 innermost); the
    // column hides while grouped.
    void groupBy(GridColumn* column, int level = -1);
    void ungroup(GridColumn* column);
    // Ungroups the column and shows it at the header's visual position.
    void ungroupAt(GridColumn* column, int visualIndex);
    // Removes every grouping; the grouped columns become visible.
    void ungroupAll();
    bool isGrouped() const;
    GroupFooterMode groupFooterMode() const;
    void setGroupFooterMode(GroupFooterMode mode);
    void setAllGroupsExpanded(bool expanded);
    // The table's rows with their group and group-footer rows.
    GroupingProxy* grouping() const { return m_groups; }

    GridHitInfo hitTest(const QPoint& pos) const;

signals:
    void focusedRecordChanged(int previousRow, int row);
    void focusedColumnChanged(grid::GridColumn* previous, grid::GridColumn* current);
    void cellClicked(int row, grid::GridColumn* column);
    void cellDoubleClicked(int row, grid::GridColumn* column);
    // A key pressed in a cell editor or a filter-row editor; *handled consumes it.
    void editKeyDown(grid::GridColumn* column, QKeyEvent* event, bool inFilterRow, grid::EditorKind kind,
                     bool* handled);
    // Before a cell's editor is made: a handler may change the settings for this cell only.
    void editorSettingsForCell(grid::GridColumn* column, int row, bool inFilterRow,
                               grid::EditorSettings* settings);
    // A cell's editor was made (before it shows): a handler may set up the widget (hint, ...).
    void editorCreated(grid::GridColumn* column, int row, QWidget* editor);
    void sortingChanged(const QList<grid::SortedColumn>& sorted);
    // *applyLocally false keeps the view from filtering its rows itself.
    void filterAboutToChange(const grid::FilterCriteria& criteria, const QString& filterText,
                             bool* applyLocally);
    void filterChanged();
    // The column chooser is filled and about to show: a handler may change its entries.
    void customizationPopupShowing(grid::ColumnCustomizationPopup* popup);
    // A navigator button was pressed; *handled suppresses its default action.
    void navigatorButtonClicked(int index, bool* handled);
    // A value or a post the dataset refused (the record stays in its edit state).
    void editError(const QString& message);
    void selectionChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class GridItemDelegate;
    friend class GridTable;

    void buildLayout();
    // The table is announced by the caption of the window it stands in.
    void nameByWindowCaption();
    void onCurrentChanged(const QModelIndex& current, const QModelIndex& previous);
    void onDatasetRowChanged(int row);
    void onModelReset();
    void onSortRequested(int logicalIndex, Qt::KeyboardModifiers modifiers);
    void onSortingChanged();
    void onColumnsChanged();
    void onGroupingChanged();
    void setGrouping(const QList<GridColumn*>& grouped);
    // Grid mode and not grouped: rows in blocks, sorting and filtering left to the handlers.
    bool loadsInBlocks() const;
    void updateDataMode();
    bool groupRowKeyPress(QKeyEvent* event);
    // Table rows (with group rows) against dataset rows.
    int tableDatasetRow(int tableRow) const;
    int tableRowOf(int datasetRow) const;
    void onFilterRowEdited(GridColumn* column, const QString& text, bool confirmed);
    void onFilterRowKey(GridColumn* column, QKeyEvent* event, bool* handled);
    void onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void restoreSelection();
    void layoutHeaderExtras();
    void updateNavigatorInfo();
    bool navigatesDatasetRecords() const;
    // The records the navigator counts and the focused one among them (0-based, -1 for none).
    int navigatorRecordCount() const;
    int navigatorRecordIndex() const;
    void updateFilterBox();
    void applyColumnVisibility();
    // Columns without a stored width take their content's width (header and
    // the first page of values); the grid's spare width goes to them, or to
    // the last column when every width is stored.
    void fitColumnWidths();
    int contentWidth(int logical) const;
    bool tableKeyPress(QKeyEvent* event);
    // Up on the first row (or with no row) focuses the filter row's editor of the current column.
    bool enterFilterRowFromFirstRow(QKeyEvent* event);
    // Tab in the filter row goes to the next column's editor (Shift+Tab the
    // previous) and leaves the grid from the last (first); Ctrl+Tab leaves
    // it from any. False for other keys.
    bool tabThroughFilterRow(const GridColumn* column, const QKeyEvent* event);
    // The editor of the shown column beside Column in visual order; null at the edge.
    QLineEdit* neighbourFilterEditor(const GridColumn* column, bool next) const;
    void appendFromNewItemRow();
    EditorSettings editorSettings(GridColumn* column, int row, bool inFilterRow);
    void reportError(const QString& message);
    void moveBy(int rows);
    int pageRows() const;
    void markFilteredColumns();
    int serverFocusedRow() const;
    void runServerNavigatorButton(int index);
    QString serverCellText(int row, const GridColumn* column) const;
    QString serverFooterText(const GridColumn* column) const;

    GridColumns* m_columns;
    GridDataModel* m_model;
    LocalRowsProxy* m_proxy;
    GroupingProxy* m_groups;
    GroupByBox* m_groupByBox = nullptr;
    bool m_settingGroups = false;
    GridTable* m_table = nullptr;
    GridHeader* m_header = nullptr;
    GridFilterRow* m_filterRow = nullptr;
    QLabel* m_newItemRow = nullptr;
    QWidget* m_filterBoxWidget = nullptr;
    QLabel* m_filterBoxText = nullptr;
    GridNavigator* m_navigator = nullptr;
    QWidget* m_footer = nullptr;
    mutable SummaryCache m_footerSummaries;
    QToolButton* m_customizationButton = nullptr;
    ColumnCustomization m_customization = ColumnCustomization::Off;

    bool m_gridMode = false;
    bool m_loading = false;
    bool m_syncing = false;
    bool m_filterRowShown = false;
    bool m_newItemRowShown = false;
    FilterCriteria m_criteria;
    FilterEvaluationOptions m_filterOptions;
    FilterRowApply m_filterRowApply = FilterRowApply::Immediately;
    FilterBoxVisibility m_filterBox = FilterBoxVisibility::WhenFiltered;
    QString m_noDataText;
    bool m_multiSelect = false;
    bool m_cellSelect = false;
    QSet<db::Bookmark> m_selected;
    bool m_restoringSelection = false;
    bool m_editing = true;
    bool m_inserting = true;
    bool m_deleting = true;
    bool m_incrementalSearch = false;
    bool m_autoWidth = false;
    bool m_fittingWidths = false;
    bool m_autoHeight = false;
    GridViewStyles m_styles;
    CellDrawHook m_cellDrawHook;
    db::Bookmark m_savedBookmark = 0;
    GridColumn* m_lastFocusedColumn = nullptr;
    QPointer<QObject> m_serverModel; // a ServerModeModel
    QList<QMetaObject::Connection> m_serverConnections;
};

} // namespace grid
