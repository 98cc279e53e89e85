#pragma once

#include "platform/grid/columns/Summary.h"

#include <QHash>
#include <QVariant>
#include <vector>

class QObject;

namespace db {
class Field;
}

namespace grid {

class GridDataModel;
class LocalRowsProxy;

// Summaries over a view's rows, each computed once until the rows or their
// values change: a reset, rows in or out or a new order of the model or of
// its rows proxy, or a record's values changing, drops them all. A column's
// settings (captions, formats, grouping) leave them. Summaries of
// calculated and lookup fields are computed on every call: their values
// follow other data.
class SummaryCache
{
public:
    // The summary of the field over the rows (dataset rows).
    QVariant summary(const db::Field& field, SummaryKind kind, const std::vector<int>& rows);
    void clear() { m_values.clear(); }
    // Clears the cache on each change of the model's rows and values, and of
    // the proxy's rows; the connections go with context.
    void clearOnChanges(const GridDataModel* model, const LocalRowsProxy* rows, const QObject* context);

private:
    QHash<QPair<const db::Field*, int>, QVariant> m_values;
};

} // namespace grid
