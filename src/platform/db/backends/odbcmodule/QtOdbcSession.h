/*
 * Declares the session that holds one named Qt connection, through which its statements,
 * transactions and errors all go.
 */
#pragma once

#include "platform/db/backends/OdbcSession.h"

#include <QSqlDatabase>

namespace qodbc {

// A session as a QSqlDatabase of the QODBC driver.
class QtOdbcSession : public Session
{
public:
    explicit QtOdbcSession(const QString& connectionName);
    ~QtOdbcSession() override;

    bool open(const QString& odbcConnectionString, int loginTimeoutSeconds) override;
    void close() override;
    bool isOpen() const override;

    Statement* createStatement() override;

    bool transaction() override;
    bool commit() override;
    bool rollback() override;

    DriverError lastError() const override;

private:
    // Qt's registry is keyed by this name; close needs it after m_database has been emptied.
    QString m_connectionName;
    QSqlDatabase m_database;
};

} // namespace qodbc
