/*
 * Declares the statement that owns one QSqlQuery, so that prepared text, bound values and results
 * belong to the same object.
 */
#pragma once

#include "platform/db/backends/OdbcSession.h"

#include <QSqlQuery>

namespace qodbc {

// A statement as a forward-only QSqlQuery.
class QtOdbcStatement : public Statement
{
public:
    explicit QtOdbcStatement(const QSqlDatabase& database);

    bool prepare(const QString& sql) override;
    // Values go to the placeholders in the order of the calls.
    void addBindValue(const QVariant& value) override;
    bool exec() override;
    bool exec(const QString& sql) override;
    void* handle() const override;

    bool isSelect() const override;
    QList<Column> columns() const override;
    qint64 rowsAffected() const override;
    bool nextResult() override;

    DriverError lastError() const override;

private:
    QSqlQuery m_query;
};

} // namespace qodbc
