#include "platform/db/backends/OdbcModule.h"

#include "platform/db/DbError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace db {

namespace {

const char* const ModuleFile = "korvana_odbc.so";

} // namespace

OdbcModule::OdbcModule(const QString& folder)
    : m_fileName(QDir(folder).absoluteFilePath(QLatin1String(ModuleFile))),
      m_library(QFile::encodeName(m_fileName).toStdString())
{
}

OdbcModule& OdbcModule::besideProgram()
{
    static OdbcModule module(QCoreApplication::applicationDirPath());
    return module;
}

std::unique_ptr<qodbc::Session> OdbcModule::createSession(const QString& connectionName)
{
    CreateOdbcSessionFunction* create = nullptr;
    try {
        create = m_library.function<CreateOdbcSessionFunction>(CreateOdbcSessionName);
    } catch (const dynload::LibraryError& e) {
        const QString message = QStringLiteral("SQL Server modülü yüklenemedi: %1\nNedeni: %2")
                                    .arg(m_fileName, QString::fromLocal8Bit(e.reason()));
        throw DbError(DbErrorKind::Connection, message, QStringLiteral("08001"));
    }
    return std::unique_ptr<qodbc::Session>(create(connectionName));
}

} // namespace db
