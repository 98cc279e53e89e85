#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace db {

// What differs between the SQL the program speaks to SQL Server and to SQLite.
// Whoever builds SQL text is handed the dialect of its connection.
class SqlDialect
{
public:
    enum class Kind
    {
        SqlServer,
        Sqlite
    };

    virtual ~SqlDialect() = default;

    virtual Kind kind() const = 0;

    // Literals.
    static QString quoted(const QString& text); // 'O''Neil'
    // Names.
    static QString bracketed(const QString& name); // [A]]B]
    // A table or column name as this engine reads it: bracketed by default.
    virtual QString quotedName(const QString& name) const { return bracketed(name); }
    virtual QString nationalQuoted(const QString& text) const = 0;
    virtual QString dateLiteral(const QDate& date) const = 0;
    virtual QString dateTimeLiteral(const QDateTime& value) const = 0;
    virtual QString timeLiteral(const QTime& time) const = 0;
    // The 'yyyy-mm-dd' text of a date or date-time expression.
    virtual QString dayText(const QString& expression) const = 0;
    // The 'hh:mm' text of a date-time or time expression.
    virtual QString hourMinuteText(const QString& expression) const = 0;
    // A date-time expression or literal as it compares with another: a day
    // literal stands for its midnight on both engines.
    virtual QString comparableDateTime(const QString& expression) const = 0;

    // SELECT pieces: "SELECT " + top(n) + ... + limit(n).
    virtual QString top(int count) const = 0;
    virtual QString limit(int count) const = 0;
    // A page of an ordered SELECT, appended after its ORDER BY: rows
    // offset+1 .. offset+count, with a leading blank.
    virtual QString offsetFetch(int offset, int count) const = 0;
    // Table hints after a table name, with a leading blank; empty where there are none.
    virtual QString noLockHint() const = 0;
    virtual QString indexHint(const QString& indexName) const = 0;

    virtual QString isNull(const QString& expression, const QString& replacement) const = 0;
    virtual QString concat(const QStringList& parts) const = 0;

    // Statements that return a row when the object exists.
    virtual QString tableExistsQuery(const QString& table) const = 0;
    virtual QString columnExistsQuery(const QString& table, const QString& column) const = 0;
    virtual QString viewExistsQuery(const QString& view) const = 0;
    virtual QString databaseExistsQuery(const QString& database) const = 0;
    // The user tables and views of the database (no system objects), as rows
    // NAME ordered by name.
    virtual QString tableAndViewNamesQuery() const = 0;

    // The columns of a table, in their order, as rows NAME, PK (1-based place
    // in the primary key, 0 when not part of it), IDENT (1 for the identity or
    // rowid column), COMPUTED (1 for a column that takes no value), NONNULL (1
    // for a column declared NOT NULL) and HASDEFAULT (1 for a column with a
    // default value). The table may carry a schema ("dbo.T", "S.T") and brackets.
    virtual QString tableColumnsQuery(const QString& table) const = 0;
    // Identity read-back: an INSERT text turned into a batch that also selects
    // the new identity value, or empty when the INSERT runs alone and
    // lastIdentityQuery() follows it on the same connection.
    virtual QString insertSelectingIdentity(const QString& insertSql) const = 0;
    virtual QString lastIdentityQuery() const = 0;

    // The pieces one execution call takes: the whole batch on SQL Server, one
    // statement each on SQLite.
    virtual QStringList splitBatch(const QString& sql) const = 0;
    // A fixed statement written in T-SQL, made ready for this dialect.
    virtual QString adaptFixedStatement(const QString& sql) const = 0;

    static const SqlDialect& sqlServer();
    static const SqlDialect& sqlite();
};

} // namespace db
