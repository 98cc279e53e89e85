/*
 * Produces the SQLite spelling of SQL fragments: literals, date comparisons, row limits, catalogue
 * queries and quoted names. The methods only build text and keep no state; running it is left to
 * the caller. Where SQLite has no counterpart, or puts the clause elsewhere, the result is empty
 * and the caller's statement simply lacks that piece. Names looked up in the catalogue go through
 * quoted() as text values, while expression arguments are inserted as they come. Whole statements
 * take two other paths: the token rewriter for fixed T-SQL and the tokenizer for splitting a
 * batch.
 */
#include "platform/db/sql/SqliteDialect.h"

#include "platform/db/sql/SqlTokenRewriter.h"
#include "platform/db/sql/SqlTokenizer.h"

namespace db {

// SQLite has no N'..' form and its text is Unicode anyway, so the plain literal serves.
QString SqliteDialect::nationalQuoted(const QString& text) const
{
    return quoted(text);
}

QString SqliteDialect::dateLiteral(const QDate& date) const
{
    return quoted(date.toString(QStringLiteral("yyyy-MM-dd")));
}

// Milliseconds are dropped here. A comparison with a stored text that has a fraction needs
// comparableDateTime on both sides.
QString SqliteDialect::dateTimeLiteral(const QDateTime& value) const
{
    return quoted(value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

QString SqliteDialect::timeLiteral(const QTime& time) const
{
    return quoted(time.toString(QStringLiteral("HH:mm:ss")));
}

// Dates are stored as ISO text, "yyyy-mm-dd" first.
QString SqliteDialect::dayText(const QString& expression) const
{
    return QStringLiteral("substr(%1,1,10)").arg(expression);
}

// strftime yields NULL for text it cannot read as a time. arg() replaces only the numbered %1 and
// leaves %H and %M alone.
QString SqliteDialect::hourMinuteText(const QString& expression) const
{
    return QStringLiteral("strftime('%H:%M',%1)").arg(expression);
}

// Stored texts ("yyyy-mm-dd hh:mm:ss.zzz", with or without the fraction) and
// day literals ("yyyy-mm-dd") compare as one normal form, so that a day equals
// its midnight as on SQL Server.
QString SqliteDialect::comparableDateTime(const QString& expression) const
{
    // %f writes seconds with three decimals: '2024-03-05' and '2024-03-05 00:00:00' both become
    // '2024-03-05 00:00:00.000'.
    return QStringLiteral("strftime('%Y-%m-%d %H:%M:%f',%1)").arg(expression);
}

// SQLite limits rows at the end of the statement, so the count goes into limit() instead.
QString SqliteDialect::top(int) const
{
    return {};
}

QString SqliteDialect::limit(int count) const
{
    return QStringLiteral(" LIMIT %1").arg(count);
}

// The markers are numbered by argument, not by position: offset 40 and count 20 give " LIMIT 20
// OFFSET 40".
QString SqliteDialect::offsetFetch(int offset, int count) const
{
    return QStringLiteral(" LIMIT %2 OFFSET %1").arg(offset).arg(count);
}

QString SqliteDialect::noLockHint() const
{
    return {};
}

// Stricter than a hint: SQLite refuses to prepare the statement when the index does not exist or
// cannot be used. The name is inserted unquoted.
QString SqliteDialect::indexHint(const QString& indexName) const
{
    return QStringLiteral(" INDEXED BY %1").arg(indexName);
}

QString SqliteDialect::isNull(const QString& expression, const QString& replacement) const
{
    return QStringLiteral("IFNULL(%1,%2)").arg(expression, replacement);
}

// With || one NULL part makes the whole result NULL, so parts that may be NULL need isNull()
// first. An empty list gives empty text, not an SQL literal.
QString SqliteDialect::concat(const QStringList& parts) const
{
    return parts.join(QLatin1String("||"));
}

QString SqliteDialect::tableExistsQuery(const QString& table) const
{
    return QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=%1 COLLATE NOCASE")
        .arg(quoted(table));
}

// An unknown table gives no rows, the same answer as a missing column.
QString SqliteDialect::columnExistsQuery(const QString& table, const QString& column) const
{
    return QStringLiteral("SELECT 1 FROM pragma_table_info(%1) WHERE name=%2 COLLATE NOCASE")
        .arg(quoted(table), quoted(column));
}

QString SqliteDialect::tableAndViewNamesQuery() const
{
    // The ! escape makes the underscore literal: sqlite_sequence is left out, while a table named
    // sqliteX is still listed.
    return QStringLiteral(
        "SELECT name AS NAME FROM sqlite_master WHERE type IN ('table','view') AND name NOT "
        "LIKE 'sqlite!_%' ESCAPE '!' ORDER BY name");
}

QString SqliteDialect::viewExistsQuery(const QString& view) const
{
    return QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='view' AND name=%1 COLLATE NOCASE")
        .arg(quoted(view));
}

// The names compared are those of the connection, such as main or the name given in ATTACH, not
// file names.
QString SqliteDialect::databaseExistsQuery(const QString& database) const
{
    return QStringLiteral("SELECT 1 FROM pragma_database_list WHERE name=%1 COLLATE NOCASE")
        .arg(quoted(database));
}

QString SqliteDialect::quotedName(const QString& name) const
{
    // A bracketed name in SQLite cannot contain ], so such names take double quotes with inner
    // ones doubled: a]b"c becomes "a]b""c".
    if (!name.contains(QLatin1Char(']'))) return bracketed(name);
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

namespace {

QString unbracketed(QString name)
{
    name = name.trimmed();
    // The size test keeps a lone quote character from counting as both the opening and the closing
    // one.
    if (name.size() >= 2 && ((name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']'))) ||
                             (name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))))
        return name.mid(1, name.size() - 2);
    return name;
}

} // namespace

QString SqliteDialect::tableColumnsQuery(const QString& table) const
{
    // A table of an attached file is written Schema.TABLE.
    const qsizetype dot = table.lastIndexOf(QLatin1Char('.'));
    const QString name = unbracketed(dot < 0 ? table : table.mid(dot + 1));
    // The source is used twice below, and one arg() call fills both places. The inner count
    // recognises a composite key, whose first column also has pk=1 but is not the rowid.
    const QString source = dot < 0 ? QStringLiteral("pragma_table_info(%1)").arg(quoted(name))
                                   : QStringLiteral("pragma_table_info(%1,%2)")
                                         .arg(quoted(name), quoted(unbracketed(table.left(dot))));
    // An INTEGER PRIMARY KEY of one column is the rowid: SQLite numbers it.
    return QStringLiteral(
               "SELECT name AS NAME, pk AS PK, CASE WHEN pk=1 AND upper(type)='INTEGER' AND "
               "(SELECT COUNT(*) FROM %1 WHERE pk>0)=1 THEN 1 ELSE 0 END AS IDENT, 0 AS COMPUTED, "
               "\"notnull\" AS NONNULL, CASE WHEN dflt_value IS NULL THEN 0 ELSE 1 END AS HASDEFAULT "
               "FROM %1 ORDER BY cid")
        .arg(source);
}

// Empty because the new number is read by a separate lastIdentityQuery(). It must run on the same
// connection, before another insert there changes the value.
QString SqliteDialect::insertSelectingIdentity(const QString&) const
{
    return {};
}

QString SqliteDialect::lastIdentityQuery() const
{
    return QStringLiteral("SELECT last_insert_rowid()");
}

QStringList SqliteDialect::splitBatch(const QString& sql) const
{
    // One statement needs no tokens: the split would give back the trimmed text.
    if (!sql.contains(QLatin1Char(';'))) {
        const QString statement = sql.trimmed();
        return statement.isEmpty() ? QStringList() : QStringList{statement};
    }
    QStringList statements;
    QString current;
    auto finish = [&] {
        // Blank pieces are dropped, so a doubled or trailing semicolon adds no empty statement.
        if (!current.trimmed().isEmpty()) statements.append(current.trimmed());
        current.clear();
    };
    int beginDepth = 0; // BEGIN ... END of a trigger body keeps its semicolons
    for (const SqlToken& token : tokenizeSql(sql)) {
        // BEGIN counts only once the current statement has mentioned TRIGGER, so "BEGIN; DELETE
        // FROM a;" still gives two statements.
        if (token.isWord(QLatin1String("BEGIN")) &&
            current.contains(QLatin1String("TRIGGER"), Qt::CaseInsensitive))
            ++beginDepth;
        else if (token.isWord(QLatin1String("END")) && beginDepth > 0)
            --beginDepth;
        // Semicolons inside literals, quoted names and comments belong to larger tokens and never
        // match here.
        if (token.isSymbol(QLatin1Char(';')) && beginDepth == 0)
            finish();
        else
            current += token.text;
    }
    // The last statement may come without a semicolon.
    finish();
    return statements;
}

QString SqliteDialect::adaptFixedStatement(const QString& sql) const
{
    return rewriteTSqlForSqlite(sql);
}

} // namespace db
