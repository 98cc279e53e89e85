/*
 * Writes the SQL fragments and catalogue queries that differ between engines in SQLite's form, and
 * cuts a batch into single statements. Where SQLite has no counterpart to a SQL Server feature,
 * the method returns an empty string, so callers can insert the result without asking which engine
 * is in use.
 */
#include "platform/db/SqliteDialect.h"

#include "platform/db/SqlTokenRewriter.h"
#include "platform/db/SqlTokenizer.h"

namespace db {

QString SqliteDialect::nationalQuoted(const QString& text) const
{
    return quoted(text);
}

QString SqliteDialect::dateLiteral(const QDate& date) const
{
    // SQLite has no date type; year-first text of fixed width makes plain text comparison follow
    // the calendar.
    return quoted(date.toString(QStringLiteral("yyyy-MM-dd")));
}

QString SqliteDialect::dateTimeLiteral(const QDateTime& value) const
{
    return quoted(value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

QString SqliteDialect::timeLiteral(const QTime& time) const
{
    return quoted(time.toString(QStringLiteral("HH:mm:ss")));
}

QString SqliteDialect::top(int) const
{
    // SQLite limits rows at the end of the statement, which limit() does; its text starts with a
    // blank so it can be appended directly.
    return {};
}

QString SqliteDialect::limit(int count) const
{
    return QStringLiteral(" LIMIT %1").arg(count);
}

QString SqliteDialect::noLockHint() const
{
    return {};
}

QString SqliteDialect::indexHint(const QString& indexName) const
{
    // INDEXED BY is an order, not a hint: SQLite refuses the statement when it cannot use that
    // index.
    return QStringLiteral(" INDEXED BY %1").arg(indexName);
}

QString SqliteDialect::isNull(const QString& expression, const QString& replacement) const
{
    return QStringLiteral("IFNULL(%1,%2)").arg(expression, replacement);
}

QString SqliteDialect::concat(const QStringList& parts) const
{
    // One NULL part makes the whole result NULL. || binds tighter than +, so a part like a+b needs
    // its own parentheses.
    return parts.join(QLatin1String("||"));
}

QString SqliteDialect::tableExistsQuery(const QString& table) const
{
    // NOCASE folds only the ASCII letters, and sqlite_master lists the main database, not attached
    // ones.
    return QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=%1 COLLATE NOCASE")
        .arg(quoted(table));
}

QString SqliteDialect::columnExistsQuery(const QString& table, const QString& column) const
{
    return QStringLiteral("SELECT 1 FROM pragma_table_info(%1) WHERE name=%2 COLLATE NOCASE")
        .arg(quoted(table), quoted(column));
}

QString SqliteDialect::viewExistsQuery(const QString& view) const
{
    return QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='view' AND name=%1 COLLATE NOCASE")
        .arg(quoted(view));
}

QString SqliteDialect::databaseExistsQuery(const QString& database) const
{
    // Compares schema names, such as main or the name given on attaching, not file names.
    return QStringLiteral("SELECT 1 FROM pragma_database_list WHERE name=%1 COLLATE NOCASE")
        .arg(quoted(database));
}

QStringList SqliteDialect::splitBatch(const QString& sql) const
{
    QStringList statements;
    QString current;
    auto finish = [&] {
        // Blank pieces are skipped, so "A; ;B" gives just A and B.
        if (!current.trimmed().isEmpty()) statements.append(current.trimmed());
        current.clear();
    };
    int beginDepth = 0; // BEGIN ... END of a trigger body keeps its semicolons
    for (const SqlToken& token : tokenizeSql(sql)) {
        // A BEGIN that opens a transaction leaves the depth at 0, as the piece gathered so far
        // holds no TRIGGER, and is cut off at its own semicolon. The depth test on END keeps a
        // lone END from making it negative, which would stop all further cuts.
        if (token.isWord(QLatin1String("BEGIN")) &&
            current.contains(QLatin1String("TRIGGER"), Qt::CaseInsensitive))
            ++beginDepth;
        else if (token.isWord(QLatin1String("END")) && beginDepth > 0)
            --beginDepth;
        if (token.isSymbol(QLatin1Char(';')) && beginDepth == 0)
            finish();
        else
            current += token.text;
    }
    // The last statement may lack a semicolon.
    finish();
    return statements;
}

QString SqliteDialect::adaptFixedStatement(const QString& sql) const
{
    return rewriteTSqlForSqlite(sql);
}

} // namespace db
