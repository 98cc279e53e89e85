/*
 * Runs an ODBC session over one named QSqlDatabase connection: open registers the name, statements
 * are made on that connection, and close or the destructor takes the name out again.
 */
#include "platform/db/backends/odbcmodule/QtOdbcSession.h"

#include "platform/db/backends/odbcmodule/QtOdbcError.h"
#include "platform/db/backends/odbcmodule/QtOdbcStatement.h"

namespace qodbc {

QtOdbcSession::QtOdbcSession(const QString& connectionName) : m_connectionName(connectionName) {}

QtOdbcSession::~QtOdbcSession()
{
    close();
}

bool QtOdbcSession::open(const QString& odbcConnectionString, int loginTimeoutSeconds)
{
    m_database = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_connectionName);
    m_database.setDatabaseName(odbcConnectionString);
    // Zero or a negative timeout leaves the option unset, so the driver's default holds.
    if (loginTimeoutSeconds > 0)
        m_database.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(loginTimeoutSeconds));
    return m_database.open();
}

void QtOdbcSession::close()
{
    if (!m_database.isValid()) return;
    m_database.close();
    // Qt warns that a connection is still in use when a QSqlDatabase copy outlives its name, so
    // the member lets go before removeDatabase.
    m_database = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

bool QtOdbcSession::isOpen() const
{
    return m_database.isValid() && m_database.isOpen();
}

Statement* QtOdbcSession::createStatement()
{
    return new QtOdbcStatement(m_database);
}

bool QtOdbcSession::transaction()
{
    return m_database.transaction();
}

bool QtOdbcSession::commit()
{
    return m_database.commit();
}

bool QtOdbcSession::rollback()
{
    return m_database.rollback();
}

DriverError QtOdbcSession::lastError() const
{
    return driverError(m_database.lastError());
}

} // namespace qodbc
