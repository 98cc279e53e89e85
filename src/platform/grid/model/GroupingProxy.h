#pragma once

#include "platform/grid/columns/Summary.h"
#include "platform/grid/model/ServerModeSql.h"

#include <QAbstractProxyModel>
#include <QHash>
#include <QSet>
#include <functional>
#include <vector>

namespace db {
class Field;
}

namespace grid {

class GridColumn;
class GridColumns;
class GridDataModel;
class LocalRowsProxy;
class ServerModeModel;

// When group footers show.
enum class GroupFooterMode
{
    Never,
    WhenExpanded,
    Always
};

// Groups the rows of a LocalRowsProxy by the grouped columns (group index
// order, outer first): the records are ordered by their group values (keeping
// the proxy's order inside a group) and each group gets a group row
// "caption : value" and, by the footer mode, a group-footer row. A collapsed
// group shows only its group row (and its footer when always shown). Without
// grouped columns it passes the rows through. Never touches the dataset.
//
// Records are the data rows in view order whether their group is expanded or
// not (recordCount(), datasetRowOfRecord()); rows are what the table shows.
//
// Over the rows of a ServerModeModel the server groups: the groups, their
// counts and summaries come from its GROUP BY, the records are its rows in
// group order, groups start collapsed and an expanded group's rows are
// fetched (page by page) only as the table shows them.
class GroupingProxy : public QAbstractProxyModel
{
    Q_OBJECT

public:
    enum RowKind
    {
        DataRow,
        GroupRow,
        GroupFooterRow
    };
    enum Role
    {
        RowKindRole = Qt::UserRole + 20,
        GroupLevelRole,
        ExpandedRole,
    };

    GroupingProxy(LocalRowsProxy* source, const GridColumns* columns, QObject* parent = nullptr);

    bool isGrouped() const { return !m_levels.empty(); }
    // Regroups by the columns' current group indexes; every group expanded.
    void regroup();
    // Brackets a change of the source's rows made by the caller (filter,
    // sort): while grouped, the table gets one reset instead of one per row.
    void beginSourceChange();
    void endSourceChange();

    GroupFooterMode footerMode() const { return m_footerMode; }
    void setFooterMode(GroupFooterMode mode);
    // Dates and date-times group by their text in this display format ("yyyy":
    // one group per year; FormatDateTime's letters), groups in time order and
    // the group row showing that text; empty groups them by value.
    QString dateGroupFormat() const { return m_dateGroupFormat; }
    void setDateGroupFormat(const QString& format);

    // --- records ---
    int recordCount() const;
    int datasetRowOfRecord(int record) const;
    // The record of a dataset row; -1 when filtered out.
    int recordOfDatasetRow(int datasetRow) const;

    // --- rows ---
    RowKind rowKind(int row) const;
    int rowLevel(int row) const;
    // The dataset row of a data row; -1 for group and footer rows.
    int datasetRow(int row) const;
    // The row showing the dataset row; -1 when filtered out or collapsed.
    int rowOfDatasetRow(int datasetRow) const;
    bool isExpanded(int row) const;
    void setExpanded(int row, bool expanded);
    // Expands the groups that hold the dataset row.
    void expandTo(int datasetRow);
    void setAllExpanded(bool expanded);
    // "caption : value" and the group-row summaries of a group row.
    QString groupRowText(int row) const;
    // A group summary of the row's group: group row or footer row.
    QVariant groupSummary(int row, const GridColumn* column, SummaryPosition position) const;
    QString groupSummaryText(int row, const GridColumn* column, SummaryPosition position) const;
    // The group of a row (a data row's innermost group); -1 when ungrouped.
    int groupOfRow(int row) const;

    // --- groups, by id ---
    // Every row with every group expanded (footers unless the mode is Never),
    // as printing and exports show them.
    struct ExpandedRow
    {
        RowKind kind;
        int group;      // -1 for data rows of an ungrouped view
        int datasetRow; // data rows
    };
    std::vector<ExpandedRow> expandedRows() const;
    int groupLevel(int group) const;
    QString groupText(int group) const;
    QVariant groupSummaryOf(int group, const GridColumn* column, SummaryPosition position) const;
    QString groupSummaryTextOf(int group, const GridColumn* column, SummaryPosition position) const;
    // Dataset rows of the group, in view order.
    std::vector<int> groupDatasetRows(int group) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Column captions come from the source: the base maps a section through row 0,
    // which is a group row (without a source row) while grouped.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Level
    {
        const GridColumn* column;
        bool descending;
        QString dateFormat;                        // a date field grouped by its text in this format
        std::vector<int> ranks;                    // by source row: place of its value in group order
        std::vector<QVariant> values;              // by rank (a date group's earliest value)
        std::vector<QVariantList> serverSummaries; // by rank, as m_serverWanted
    };
    struct Group
    {
        int level;
        int begin, end; // records
        int parent;
        std::vector<int> children;
        bool expanded = true;
    };
    struct Row
    {
        RowKind kind;
        int group;  // -1 for a data row outside groups
        int record; // data rows

        bool operator==(const Row&) const = default;
    };

    static void rankValues(const db::Field* field, const std::vector<int>& datasetRows, Level& level);
    static void mergeByDateText(const QString& format, std::vector<QVariant>& firstValues,
                                std::vector<int>& bucket);
    static QString valueText(const Level& level, const QVariant& value);
    ServerModeModel* serverRows() const;
    const db::Field* fieldOf(int modelColumn) const;
    QList<ServerAggregate> wantedServerAggregates() const;
    void rankServerGroups(int rowCount);
    QVariant serverGroupSummary(int group, const GridColumn* column, SummaryKind kind) const;
    QString groupValueText(int group) const;
    void connectSource();
    void rebuild();
    void buildLevels();
    void orderRecords(int count);
    void buildGroups(int level, int begin, int end, int parent);
    void buildRows();
    void appendGroupRows(int group);
    QString groupPath(int group) const;
    bool isRemembered(const QSet<QString>& paths, int group) const;
    void rememberExpanded(const QString& path, bool expanded);
    void resetWith(const std::function<void()>& change);
    bool groupedBySource() const { return isGrouped() || m_changing; }
    void appendExpanded(int group, std::vector<ExpandedRow>& rows) const;
    const GridColumn* columnAt(int modelColumn) const;
    GridDataModel* gridModel() const;

    LocalRowsProxy* m_source;
    const GridColumns* m_columns;
    GroupFooterMode m_footerMode = GroupFooterMode::Never;
    QString m_dateGroupFormat;
    std::vector<Level> m_levels;
    std::vector<int> m_order;       // record -> source row
    std::vector<int> m_recordOf;    // source row -> record
    std::vector<int> m_datasetRows; // record -> dataset row
    std::vector<Group> m_groups;
    std::vector<int> m_topGroups;
    std::vector<Row> m_rows;
    std::vector<int> m_rowOfRecord; // record -> row, -1 when collapsed
    QSet<QString> m_collapsed;      // group paths
    QSet<QString> m_expanded;       // group paths, grouped by the server
    bool m_byServer = false;
    QList<ServerAggregate> m_serverWanted;
    mutable QHash<quint64, QVariant> m_summaryCache;
    bool m_changing = false;
    bool m_resetOpen = false;
    QList<QPersistentModelIndex> m_layoutSource;
    QModelIndexList m_layoutProxy;
};

} // namespace grid
