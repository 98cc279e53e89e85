/*
 * Builds the connection string for the SQLite ODBC tests, preferring a driver registered in
 * odbcinst.ini to the library path fixed at compile time.
 */
#include "platform/db/odbc/SqliteOdbcDriver.h"

#include "platform/db/ConnectionString.h"

#include <QFile>
#include <QTextStream>

namespace odbctest {

namespace {

bool registeredWithDriverManager(const QString& name)
{
    // The default applies only when ODBCSYSINI is unset.
    const QString folder = qEnvironmentVariable("ODBCSYSINI", QStringLiteral("/etc"));
    QFile file(folder + QStringLiteral("/odbcinst.ini"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    QTextStream in(&file);
    // A driver is registered by its section header, so a line "[sqlite3]" matches SQLite3 whatever
    // its case or surrounding spaces.
    while (!in.atEnd())
        if (in.readLine().trimmed().compare(QLatin1Char('[') + name + QLatin1Char(']'),
                                            Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

QString sqliteOdbcDriver()
{
    if (registeredWithDriverManager(QStringLiteral("SQLite3"))) return QStringLiteral("{SQLite3}");
    const QString library = QStringLiteral(SQLITE3_ODBC_DRIVER_LIBRARY);
    return QFile::exists(library) ? db::ConnectionString::braceQuoted(library) : QString();
}

QString sqliteOdbcConnectionString(const QString& databaseFile)
{
    // The driver takes no braces around its own values: the file is given as it stands.
    return QStringLiteral("DRIVER=") + sqliteOdbcDriver() + QStringLiteral(";Database=") + databaseFile;
}

} // namespace odbctest
