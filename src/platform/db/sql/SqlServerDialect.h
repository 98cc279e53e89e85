/*
 * Declares the T-SQL implementation of SqlDialect. The class has no fields and its methods are
 * const, so the single instance from SqlDialect::sqlServer() can serve several connections at
 * once. Callers work through the base reference and combine the returned pieces into a statement.
 */
#pragma once

#include "platform/db/sql/SqlDialect.h"

namespace db {

// T-SQL as the suite's SQL Server databases speak it.
class SqlServerDialect : public SqlDialect
{
public:
    Kind kind() const override { return Kind::SqlServer; }

    QString nationalQuoted(const QString& text) const override;
    QString dateLiteral(const QDate& date) const override;
    QString dateTimeLiteral(const QDateTime& value) const override;
    QString timeLiteral(const QTime& time) const override;
    QString dayText(const QString& expression) const override;
    QString hourMinuteText(const QString& expression) const override;
    QString comparableDateTime(const QString& expression) const override;

    QString top(int count) const override;
    // Empty for any count, because top() already limits the rows at the start of the SELECT.
    QString limit(int count) const override;
    QString offsetFetch(int offset, int count) const override;
    QString noLockHint() const override;
    QString indexHint(const QString& indexName) const override;

    QString isNull(const QString& expression, const QString& replacement) const override;
    QString concat(const QStringList& parts) const override;

    QString tableExistsQuery(const QString& table) const override;
    QString columnExistsQuery(const QString& table, const QString& column) const override;
    QString viewExistsQuery(const QString& view) const override;
    QString tableAndViewNamesQuery() const override;
    QString databaseExistsQuery(const QString& database) const override;

    QString tableColumnsQuery(const QString& table) const override;
    // The result is a batch that returns the identity itself, so no lastIdentityQuery() has to
    // follow.
    QString insertSelectingIdentity(const QString& insertSql) const override;
    QString lastIdentityQuery() const override;

    // One element holding the text unchanged; variables and SCOPE_IDENTITY would not survive a
    // split into separate batches.
    QStringList splitBatch(const QString& sql) const override;
    QString adaptFixedStatement(const QString& sql) const override;
};

} // namespace db
