#pragma once

#include "platform/db/backends/Backend.h"

#include <QSqlDatabase>

namespace db {

// SQL Server through Qt's QODBC driver and FreeTDS. The connection takes the
// ODBC form of the connection string; the command time-out goes to the ODBC
// statement attribute.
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
    ResultSet run(const QString& sql, const QVariantList& params, int timeoutSeconds, bool wantRows);

    QString m_odbcString;
    QString m_databaseName;
    int m_loginTimeout;
    QString m_connectionName;
    QSqlDatabase m_database;
    bool m_inTransaction = false; // the driver keeps a connection with an open transaction
};

} // namespace db
