/*
 * Builds the SQL text around a grid's filter: an ORDER BY list, a day-range condition and the
 * SELECT that wraps a report query. Each function takes the dialect, since literals, quoting and
 * the wrapper differ between databases. The list from sortOrderSql can go straight into
 * previewSelectSql, which adds the ORDER BY keyword itself.
 */
#include "platform/grid/filter/CriteriaSqlClauses.h"

#include "platform/db/dataset/Dataset.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/grid/columns/GridColumns.h"
#include "platform/grid/filter/CriteriaSqlValues_p.h"

#include <QStringList>

namespace grid {

QString sortOrderSql(const db::SqlDialect& dialect, const GridColumns& columns, const db::Dataset& dataset)
{
    QStringList parts;
    for (const SortedColumn& sorted : columns.sortedColumns()) {
        const db::Field* field = dataset.findField(sorted.column->fieldName());
        if (!field || !field->isDataField()) continue;
        QString part = criteriasql::columnName(dialect, field->name());
        if (sorted.order == SortOrder::Descending) part += QStringLiteral(" DESC");
        parts << part;
    }
    return parts.join(QLatin1Char(','));
}

QString dayRangeSql(const db::SqlDialect& dialect, const QString& field, const QDate& from, const QDate& to)
{
    // BETWEEN takes in both end days, and a from later than to matches no row. The result brings
    // its own leading blank and parentheses, so it can follow AND directly.
    return QStringLiteral(" (") + dialect.dayText(criteriasql::columnName(dialect, field)) +
           QStringLiteral(" BETWEEN ") + dialect.dateLiteral(from) + QStringLiteral(" AND ") +
           dialect.dateLiteral(to) + QLatin1Char(')');
}

QString previewSelectSql(const db::SqlDialect& dialect, const QString& finalSql, const QString& filter,
                         const QString& order)
{
    if (filter.isEmpty() && order.isEmpty()) return finalSql + QLatin1Char(' ');
    // Only TOP lets SQL Server keep an ORDER BY inside the derived table.
    const QString select = dialect.kind() == db::SqlDialect::Kind::SqlServer
                               ? QStringLiteral("SELECT TOP 100 PERCENT * FROM (")
                               : QStringLiteral("SELECT * FROM (");
    const QString orderPart = order.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + order;
    if (filter.isEmpty()) return select + finalSql + QStringLiteral(") T ") + orderPart;
    // 1=1 is true and AND binds tighter than OR, so a filter of the form a OR b keeps its meaning
    // here without parentheses of its own.
    return select + finalSql + QStringLiteral(") T WHERE 1=1 AND ") + filter + QLatin1Char(' ') + orderPart;
}

} // namespace grid
