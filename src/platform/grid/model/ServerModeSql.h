#pragma once

#include "platform/grid/columns/Summary.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <stdexcept>

namespace db {
class SqlDialect;
}

namespace grid {

class FilterCriteria;

// A statement text with the values bound to its "?" marks, in order.
struct BoundStatement
{
    QString sql;
    QVariantList parameters;
};

// A name that is no column of the server-mode SQL, or a filter that cannot
// become SQL.
struct ServerModeError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

struct ServerSortKey
{
    QString fieldName;
    bool descending = false;
};

struct ServerAggregate
{
    QString fieldName;
    SummaryKind kind = SummaryKind::None; // Average is asked as its sum and count

    bool operator==(const ServerAggregate&) const = default;
};

// The statements of server mode over one SELECT: it runs as a derived table
// T, with the grid's filter as a WHERE of bound values, its sorting (and the
// key fields, so that pages do not overlap) as ORDER BY, and pages, counts,
// sums and groups computed by the server. Column names are taken only from
// the SELECT's own result columns and written through the dialect; no value
// is ever spliced into the text.
class ServerModeSql
{
public:
    ServerModeSql(const db::SqlDialect& dialect, const QString& sql, const QStringList& resultFields);

    // The query that tells the result columns without rows.
    static QString probe(const QString& sql);

    // The column of the derived table ("T.[NAME]"); throws ServerModeError
    // when the SELECT has no such column.
    QString column(const QString& fieldName) const;

    // The WHERE part (" WHERE ...") of active criteria, empty otherwise.
    // Appends the values to parameters.
    QString where(const FilterCriteria& criteria, QVariantList& parameters) const;

    BoundStatement count(const FilterCriteria& criteria) const;
    // The result columns that may follow the key fields in a page's ORDER BY
    // (all of them unless set), so that pages keep one total order also when
    // the key is not unique.
    void setOrderableFields(const QStringList& fieldNames) { m_orderable = fieldNames; }

    // Rows offset+1 .. offset+rows in the order of sorting, then keyFields,
    // then the other orderable columns.
    BoundStatement page(const FilterCriteria& criteria, const QList<ServerSortKey>& sorting,
                        const QStringList& keyFields, int offset, int rows) const;
    // One row, one column per aggregate (an Average gives two: sum, count).
    BoundStatement aggregates(const FilterCriteria& criteria, const QList<ServerAggregate>& wanted) const;
    // One row per distinct combination of groupFields, ordered by them: the
    // group fields, COUNT(*), then the aggregates as aggregates() gives them.
    BoundStatement groups(const FilterCriteria& criteria, const QStringList& groupFields,
                          const QList<ServerAggregate>& wanted) const;
    // The same, each group field ordered in its own direction.
    BoundStatement groups(const FilterCriteria& criteria, const QList<ServerSortKey>& groupKeys,
                          const QList<ServerAggregate>& wanted) const;

private:
    QString from() const;
    QString aggregateList(const QList<ServerAggregate>& wanted) const;

    const db::SqlDialect& m_dialect;
    QString m_sql;
    QStringList m_fields;
    QStringList m_orderable;
};

} // namespace grid
