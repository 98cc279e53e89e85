/*
 * Opens the ODBC module file on demand and makes sessions through its one entry function, passing
 * ownership to the caller.
 */
#include "platform/db/backends/OdbcModule.h"

#include "platform/db/DbError.h"

#include <QCoreApplication>

namespace db {

OdbcModule::OdbcModule(const QString& folder) : m_module(folder, "korvana_odbc.so", "SQL Server") {}

OdbcModule& OdbcModule::besideProgram()
{
    // Built on the first call and then kept for the process; the QCoreApplication must exist by
    // then, as it supplies the folder.
    static OdbcModule module(QCoreApplication::applicationDirPath());
    return module;
}

std::unique_ptr<qodbc::Session> OdbcModule::createSession(const QString& connectionName)
{
    QString failure;
    auto* create = m_module.entry<CreateOdbcSessionFunction>(CreateOdbcSessionName, failure);
    if (!create) throw DbError(DbErrorKind::Connection, failure, QStringLiteral("08001"));
    return std::unique_ptr<qodbc::Session>(create(connectionName));
}

} // namespace db
