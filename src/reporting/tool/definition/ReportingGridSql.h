#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Dataset;
class SqlDialect;
} // namespace db
namespace grid {
class FilterCriteria;
class GridColumns;
} // namespace grid

// The SQL of a report's result query in grid mode: the report SQL wrapped in
// a derived table with the grid's filter as condition and its sorting as
// ORDER BY, on the grid layer's translator with the preview's profile.

// "SELECT TOP 100 PERCENT * FROM (<sql>) T WHERE 1=1 AND <filter> [ORDER BY <order>]",
// the order-only wrapping without a filter, else the SQL itself followed by a blank.
QString GridQuerySql(const QString& FinalSql, const QString& GridFilter, const QString& GridOrder,
                     const db::SqlDialect& Dialect);

// "A,B DESC": the sorted columns in sort order whose fields the result has
// (ResultFields); a name that is not plain is quoted. Empty without sorting.
QString GridSortOrderText(const grid::GridColumns& Columns, const QStringList& ResultFields,
                          const db::SqlDialect& Dialect);

// The grid's filter as a SQL condition over the result columns of Query (their
// kinds and display formats decide how values are written); empty for no or
// an inactive filter. Throws grid::CriteriaSqlError for a value that cannot
// be written for its column.
QString GridFilterSqlText(const grid::FilterCriteria& Criteria, const db::Dataset& Query,
                          const db::SqlDialect& Dialect);
