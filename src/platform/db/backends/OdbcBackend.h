#pragma once

#include "platform/db/backends/Backend.h"
#include "platform/db/backends/OdbcSession.h"

#include <memory>

namespace db {

// SQL Server through Qt's QODBC driver and FreeTDS. The connection takes the
// ODBC form of the connection string; the command time-out goes to the ODBC
// statement attribute. The driver is reached through the ODBC module beside
// the program, loaded with the first connection.
class OdbcBackend : public Backend
{
public:
    OdbcBackend(const QString& odbcConnectionString, const QString& databaseName, int loginTimeoutSeconds);
    ~OdbcBackend() override;

    const SqlDialect& dialect() const override;
    void open() override;
    void close() override;
    bool isOpen() const override;
    QString databaseName() const override { return m_databaseName; }

    ResultSet query(const QString& sql, const QVariantList& params, int timeoutSeconds) override;
    qint64 execute(const QString& sql, const QVariantList& params, int timeoutSeconds) override;

    void beginTransaction() override;
    void commit() override;
    void rollback() override;

private:
    // The connection's session, made by the module on first use.
    qodbc::Session& session();
    ResultSet run(const QString& sql, const QVariantList& params, int timeoutSeconds, bool wantRows);
    // Calls a transaction step of the session; inTransaction: whether one is open after it.
    void transactionStep(bool (qodbc::Session::*step)(), bool inTransaction);

    QString m_odbcString;
    QString m_databaseName;
    int m_loginTimeout;
    QString m_connectionName;
    std::unique_ptr<qodbc::Session> m_session; // made on first use
    bool m_inTransaction = false;              // the driver keeps a connection with an open transaction
};

} // namespace db
