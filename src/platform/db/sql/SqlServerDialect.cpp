/*
 * Produces the T-SQL form of each SqlDialect piece as plain text; nothing here runs a statement or
 * keeps state. Expressions are inserted as given, while names in catalog queries become escaped
 * N'...' literals. Row limits come from top() or offsetFetch(), so limit() adds nothing.
 */
#include "platform/db/sql/SqlServerDialect.h"

namespace db {

QString SqlServerDialect::nationalQuoted(const QString& text) const
{
    // The N prefix makes the literal Unicode; without it, characters outside the database's code
    // page would be lost.
    return QLatin1Char('N') + quoted(text);
}

QString SqlServerDialect::dateLiteral(const QDate& date) const
{
    return quoted(date.toString(QStringLiteral("yyyy-MM-dd")));
}

// Read right under SET DATEFORMAT mdy, which the connection sets.
QString SqlServerDialect::dateTimeLiteral(const QDateTime& value) const
{
    // Fractions of a second are dropped: 5 March 2024 14:07:09.500 becomes '03.05.2024 14:07:09'.
    return quoted(value.toString(QStringLiteral("MM.dd.yyyy HH:mm:ss")));
}

QString SqlServerDialect::timeLiteral(const QTime& time) const
{
    return quoted(time.toString(QStringLiteral("HH:mm:ss")));
}

QString SqlServerDialect::dayText(const QString& expression) const
{
    // Style 121 starts with yyyy-mm-dd, and the length of 10 cuts off the time.
    return QStringLiteral("CONVERT(NVARCHAR(10),%1,121)").arg(expression);
}

QString SqlServerDialect::hourMinuteText(const QString& expression) const
{
    // Style 8 gives 14:07:09, of which the first five characters are 14:07.
    return QStringLiteral("SUBSTRING(CONVERT(NVARCHAR(10),%1,8),1,5)").arg(expression);
}

// The server converts a day literal to the day's midnight by itself.
QString SqlServerDialect::comparableDateTime(const QString& expression) const
{
    return expression;
}

QString SqlServerDialect::top(int count) const
{
    return QStringLiteral("TOP %1 ").arg(count);
}

QString SqlServerDialect::limit(int) const
{
    return {};
}

QString SqlServerDialect::offsetFetch(int offset, int count) const
{
    // Offset 40 and count 20 give rows 41 to 60. T-SQL accepts this clause only after an ORDER BY.
    return QStringLiteral(" OFFSET %1 ROWS FETCH NEXT %2 ROWS ONLY").arg(offset).arg(count);
}

QString SqlServerDialect::noLockHint() const
{
    return QStringLiteral(" WITH(NOLOCK)");
}

QString SqlServerDialect::indexHint(const QString& indexName) const
{
    // A table takes one WITH clause, so this cannot be appended after noLockHint() on the same
    // table.
    return QStringLiteral(" WITH(INDEX=%1)").arg(indexName);
}

QString SqlServerDialect::isNull(const QString& expression, const QString& replacement) const
{
    return QStringLiteral("ISNULL(%1,%2)").arg(expression, replacement);
}

QString SqlServerDialect::concat(const QStringList& parts) const
{
    // "+" adds when an operand is numeric, so numbers must be converted to text by the caller.
    return parts.join(QLatin1Char('+'));
}

QString SqlServerDialect::tableExistsQuery(const QString& table) const
{
    // OBJECT_ID parses the name, so a schema and brackets are allowed; for an unknown name it is
    // NULL and no row matches.
    return QStringLiteral("SELECT 1 FROM sys.objects WHERE object_id=OBJECT_ID(%1) AND type='U'")
        .arg(nationalQuoted(table));
}

QString SqlServerDialect::columnExistsQuery(const QString& table, const QString& column) const
{
    // Both values go in through one arg() call, so a "%2" inside the table name is not taken for a
    // placeholder. The column is compared as plain text and must come without brackets.
    return QStringLiteral("SELECT 1 FROM sys.columns WHERE object_id=OBJECT_ID(%1) AND name=%2")
        .arg(nationalQuoted(table), nationalQuoted(column));
}

QString SqlServerDialect::tableAndViewNamesQuery() const
{
    return QStringLiteral(
        "SELECT name AS NAME FROM sys.objects WHERE type IN ('U','V') AND is_ms_shipped=0 ORDER BY name");
}

QString SqlServerDialect::viewExistsQuery(const QString& view) const
{
    return QStringLiteral("SELECT 1 FROM sys.views WHERE object_id=OBJECT_ID(%1)").arg(nationalQuoted(view));
}

QString SqlServerDialect::databaseExistsQuery(const QString& database) const
{
    return QStringLiteral("SELECT 1 FROM master.dbo.sysdatabases WHERE name=%1")
        .arg(nationalQuoted(database));
}

QString SqlServerDialect::tableColumnsQuery(const QString& table) const
{
    // The left joins keep the columns of a table without a primary key, with PK 0. The
    // is_primary_key condition prevents a column from repeating for each index it belongs to.
    return QStringLiteral(
               "SELECT c.name AS NAME, ISNULL(ic.key_ordinal,0) AS PK, CONVERT(INT,c.is_identity) AS IDENT, "
               "CASE WHEN c.is_computed=1 OR TYPE_NAME(c.system_type_id)='timestamp' THEN 1 ELSE 0 END AS "
               "COMPUTED, CASE WHEN c.is_nullable=0 THEN 1 ELSE 0 END AS NONNULL, "
               "CASE WHEN c.default_object_id<>0 THEN 1 ELSE 0 END AS HASDEFAULT FROM sys.columns c "
               "LEFT JOIN sys.indexes i ON i.object_id=c.object_id AND i.is_primary_key=1 "
               "LEFT JOIN sys.index_columns ic ON ic.object_id=i.object_id AND ic.index_id=i.index_id AND "
               "ic.column_id=c.column_id "
               "WHERE c.object_id=OBJECT_ID(%1) ORDER BY c.column_id")
        .arg(nationalQuoted(table));
}

// One batch, so that SCOPE_IDENTITY sees the insert (and no trigger's insert).
QString SqlServerDialect::insertSelectingIdentity(const QString& insertSql) const
{
    // The line break keeps the SELECT effective even when the INSERT ends in a "--" comment.
    return insertSql + QStringLiteral("\nSELECT SCOPE_IDENTITY()");
}

QString SqlServerDialect::lastIdentityQuery() const
{
    // @@IDENTITY belongs to the session and, unlike SCOPE_IDENTITY, also reports an insert made by
    // a trigger.
    return QStringLiteral("SELECT @@IDENTITY");
}

QStringList SqlServerDialect::splitBatch(const QString& sql) const
{
    return {sql};
}

QString SqlServerDialect::adaptFixedStatement(const QString& sql) const
{
    return sql;
}

} // namespace db
