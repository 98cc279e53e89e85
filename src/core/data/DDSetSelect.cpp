/*
 * Turns a set of dataset properties into the text of one SELECT for SQL Server or SQLite. The
 * clauses are appended in the order SQL demands, and the dialect decides how the table hint and
 * the row limit are written: TOP near the start for SQL Server, a limit at the very end for
 * SQLite. Nothing is kept between calls, and the filter, column and order texts go in as they
 * stand.
 */
#include "core/data/DDSetSelect.h"

#include "platform/db/DbError.h"
#include "platform/db/sql/SqlDialect.h"

#include <QStringList>

namespace {

constexpr int MaxTableNameLength = 30;

bool isSet(const QString& text)
{
    return !text.trimmed().isEmpty();
}

QString tableText(const TDDSetSelectProps& p)
{
    return p.eTableName.length() <= MaxTableNameLength ? "[" + p.eTableName + "]" : p.eTableName;
}

QString sqlServerTableWithHint(const TDDSetSelectProps& p)
{
    const bool indexNamed = isSet(p.eForceIndexName);
    const QString table = tableText(p);
    // With index IX on table T the result is "[T] WITH(INDEX=IX) " here and "[T] WITH(NOLOCK ,
    // INDEX=IX) " below.
    if (p.eNotUseWithNoLock) return indexNamed ? table + " WITH(INDEX=" + p.eForceIndexName + ") " : table;
    return table + " WITH(NOLOCK " + (indexNamed ? ", INDEX=" + p.eForceIndexName : QString()) + ") ";
}

QString sqliteTableWithHint(const TDDSetSelectProps& p, const db::SqlDialect& dialect)
{
    const QString table = tableText(p);
    return isSet(p.eForceIndexName) ? table + dialect.indexHint(p.eForceIndexName.trimmed()) + " " : table;
}

int rowCount(const QString& top)
{
    bool ok = false;
    const int count = top.trimmed().toInt(&ok);
    // Zero passes. A negative count is refused because SQLite reads a negative LIMIT as no limit
    // at all.
    if (!ok || count < 0)
        throw db::DbError(db::DbErrorKind::Configuration,
                          QStringLiteral("Kayıt sınırı sayı değil: %1").arg(top));
    return count;
}

QString whereClause(const TDDSetSelectProps& p)
{
    const struct
    {
        const QString& condition;
        bool used;
    } conditions[] = {
        {p.eMasterDetayFilter, true},
        {p.eFilter, !p.eFilterOptions.testFlag(foNotUseFilter)},
        {p.eFilterUser, !p.eFilterOptions.testFlag(foNotUseUserFilter)},
        {p.eFilterSube, !p.eFilterOptions.testFlag(foNotUseSubeFilter)},
    };
    QStringList parts;
    // Each condition gets its own parentheses, so an OR inside one cannot loosen the others: A=1
    // and B=2 give " WHERE ( (A=1)  AND  (B=2) )". Blank ones are dropped, as empty parentheses
    // would be a syntax error.
    for (const auto& c : conditions)
        if (c.used && isSet(c.condition)) parts << " (" + c.condition + ") ";
    return parts.isEmpty() ? QString() : " WHERE (" + parts.join(" AND ") + ")";
}

} // namespace

QString DDSetSelectText(const TDDSetSelectProps& Props, const db::SqlDialect& Dialect)
{
    const bool sqlServer = Dialect.kind() == db::SqlDialect::Kind::SqlServer;
    const bool limited = isSet(Props.eTop);
    QString sql = Props.eDistinct ? "SELECT DISTINCT " : "SELECT ";
    if (limited && sqlServer) sql += "TOP " + Props.eTop + " ";
    const QString table = sqlServer ? sqlServerTableWithHint(Props) : sqliteTableWithHint(Props, Dialect);
    sql += isSet(Props.eColumns) ? Props.eColumns + " FROM " + table : " * FROM " + table;
    sql += whereClause(Props);
    if (isSet(Props.eOrder)) sql += " ORDER BY " + Props.eOrder + " ";
    if (limited && !sqlServer) sql += Dialect.limit(rowCount(Props.eTop));
    return sql;
}
