#pragma once

#include <QDate>
#include <QString>

namespace db {
class Dataset;
class SqlDialect;
} // namespace db

namespace grid {

class GridColumns;

// The ORDER BY list of the sorted data-field columns in sort order
// ("ADI,TARIH DESC"); calculated, lookup and unknown fields are left out.
// Empty when no data-field column is sorted.
QString sortOrderSql(const db::SqlDialect& dialect, const GridColumns& columns, const db::Dataset& dataset);

// The field's day between two days, whatever its time of day:
// " (CONVERT(NVARCHAR(10),TARIH,121) BETWEEN '2024-03-01' AND '2024-03-31')".
QString dayRangeSql(const db::SqlDialect& dialect, const QString& field, const QDate& from, const QDate& to);

// The report SQL wrapped with the grid's filter and order:
// "SELECT TOP 100 PERCENT * FROM (<sql>) T WHERE 1=1 AND <filter> ORDER BY <order>",
// the order-only form, or the report SQL and a blank.
QString previewSelectSql(const db::SqlDialect& dialect, const QString& finalSql, const QString& filter,
                         const QString& order);

} // namespace grid
