/*
 * Remembers each data field's summary under the field's address and the summary kind, and passes
 * other fields straight to computeSummary. Entries stay until clear() runs, which clearOnChanges
 * ties to the signals of the data model and the rows proxy.
 */
#include "platform/grid/summary/SummaryCache.h"

#include "platform/db/dataset/Field.h"
#include "platform/grid/model/GridDataModel.h"
#include "platform/grid/model/LocalRowsProxy.h"
#include "platform/grid/summary/SummaryCalculator.h"

namespace grid {

namespace {

// Connects the signals of a model that change which rows it has, or their order.
template <typename Drop> void onRowChanges(const QAbstractItemModel* model, const QObject* context, Drop drop)
{
    QObject::connect(model, &QAbstractItemModel::modelReset, context, drop);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, context, drop);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, context, drop);
    QObject::connect(model, &QAbstractItemModel::rowsMoved, context, drop);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, context, drop);
}

} // namespace

QVariant SummaryCache::summary(const db::Field& field, SummaryKind kind, const std::vector<int>& rows)
{
    if (!field.isDataField()) return computeSummary(field, kind, rows);
    // The rows are not part of the key: a second call with other rows gets the first result until
    // the cache is cleared.
    const QPair<const db::Field*, int> key(&field, int(kind));
    auto found = m_values.constFind(key);
    if (found == m_values.cend()) found = m_values.insert(key, computeSummary(field, kind, rows));
    return *found;
}

void SummaryCache::clearOnChanges(const GridDataModel* model, const LocalRowsProxy* rows,
                                  const QObject* context)
{
    // The lambda holds this cache by pointer, so the cache must live as long as the connections,
    // which end with context.
    const auto drop = [this] { clear(); };
    onRowChanges(model, context, drop);
    onRowChanges(rows, context, drop);
    QObject::connect(model, &GridDataModel::recordValuesChanged, context, drop);
}

} // namespace grid
