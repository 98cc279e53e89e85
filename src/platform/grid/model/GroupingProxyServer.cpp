// The server-grouped side of GroupingProxy: groups, counts and summaries
// from a ServerModeModel's GROUP BY.
#include "platform/db/dataset/Dataset.h"
#include "platform/grid/columns/ColumnText.h"
#include "platform/grid/columns/GridColumns.h"
#include "platform/grid/model/GridDataModel.h"
#include "platform/grid/model/GroupingProxy.h"
#include "platform/grid/model/LocalRowsProxy.h"
#include "platform/grid/model/ServerModeModel.h"

namespace grid {

ServerModeModel* GroupingProxy::serverRows() const
{
    return m_source->isPassThrough() ? qobject_cast<ServerModeModel*>(m_source->sourceModel()) : nullptr;
}

const db::Field* GroupingProxy::fieldOf(int modelColumn) const
{
    if (!m_source->isPassThrough()) return gridModel()->fieldAt(modelColumn);
    const ServerModeModel* server = serverRows();
    return server ? server->fieldAt(modelColumn) : nullptr;
}

// The group-row and group-footer summaries of the columns, each asked once.
QList<ServerAggregate> GroupingProxy::wantedServerAggregates() const
{
    QList<ServerAggregate> wanted;
    for (const GridColumn* column : m_columns->all()) {
        if (!fieldOf(m_columns->indexOf(column))) continue;
        for (const SummaryPosition position : {SummaryPosition::GroupRow, SummaryPosition::GroupFooter}) {
            const ServerAggregate aggregate{column->fieldName(), column->summary(position).kind};
            if (aggregate.kind != SummaryKind::None && !wanted.contains(aggregate)) wanted << aggregate;
        }
    }
    return wanted;
}

// Each level's ranks from the server's groups: the rows come in group order,
// so a group's rank covers its rows from its first row on.
void GroupingProxy::rankServerGroups(int rowCount)
{
    QList<ServerSortKey> keys;
    for (const Level& level : m_levels)
        keys << ServerSortKey{level.column->fieldName(), level.descending};
    m_serverWanted = wantedServerAggregates();
    const QList<QList<ServerGroup>> groups = serverRows()->groupRows(keys, m_serverWanted);
    if (groups.size() != qsizetype(m_levels.size())) {
        m_levels.clear();
        return;
    }
    for (size_t l = 0; l < m_levels.size(); ++l) {
        Level& level = m_levels[l];
        level.ranks.assign(size_t(rowCount), 0);
        for (const ServerGroup& group : groups[qsizetype(l)]) {
            const int rank = int(level.values.size());
            level.values.push_back(group.values.isEmpty() ? QVariant() : group.values.last());
            level.serverSummaries.push_back(group.summaries);
            const int end = int(qMin<qlonglong>(rowCount, group.firstRow + group.rowCount));
            for (int row = qMax(0, group.firstRow); row < end; ++row)
                level.ranks[size_t(row)] = rank;
            // Rows the server counted after its groups were read stay in the last group.
            for (int row = end; row < rowCount; ++row)
                level.ranks[size_t(row)] = rank;
        }
        if (level.values.empty()) {
            level.values.push_back({});
            level.serverSummaries.push_back({});
        }
    }
}

QVariant GroupingProxy::serverGroupSummary(int group, const GridColumn* column, SummaryKind kind) const
{
    const Group& g = m_groups[size_t(group)];
    const Level& level = m_levels[size_t(g.level)];
    const size_t rank = size_t(level.ranks[size_t(m_order[size_t(g.begin)])]);
    const qsizetype at = m_serverWanted.indexOf(ServerAggregate{column->fieldName(), kind});
    if (at < 0 || rank >= level.serverSummaries.size() || at >= level.serverSummaries[rank].size()) return {};
    return level.serverSummaries[rank].at(at);
}

} // namespace grid
