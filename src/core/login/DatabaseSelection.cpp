/*
 * Finds the databases a user can choose from and checks names for new ones. For SQLite,
 * CompanyDatabaseFiles tests the header of each file and then looks inside for the company tables.
 * For SQL Server the functions only build the connection text and the queries; running them is
 * left to the caller.
 */
#include "core/login/DatabaseSelection.h"

#include "core/schema/DatabaseCreation.h"
#include "core/state/ProgramGlobals.h"
#include "platform/db/ConnectionString.h"

#include <QDir>
#include <QFile>
#include <sqlite3.h>

namespace {

bool isSQLiteFile(const QString& Path)
{
    QFile file(Path);
    // The length 16 is given explicitly so that the closing zero byte of the header is compared
    // too. A shorter file yields fewer bytes and fails.
    return file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3\0", 16);
}

bool holdsCompanyTables(const QString& Path)
{
    sqlite3* handle = nullptr;
    const QByteArray path = QFile::encodeName(Path);
    bool found = false;
    if (sqlite3_open_v2(path.constData(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        const char* sql =
            "SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND upper(name) IN ('CONFIG','USER')";
        if (sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            found = sqlite3_column_int(statement, 0) == 2;
        sqlite3_finalize(statement);
    }
    // A failed open can still hand back a handle, so the close stands outside the test; closing a
    // null handle does nothing.
    sqlite3_close(handle);
    return found;
}

} // namespace

QStringList CompanyDatabaseFiles(const QString& Folder)
{
    QStringList files;
    const QDir dir(Folder);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        const QString path = dir.filePath(name);
        if (isSQLiteFile(path) && holdsCompanyTables(path)) files << name;
    }
    return files;
}

QString MasterConnectionString(const QString& Server, const QString& User, const QString& Password)
{
    db::ConnectionString text;
    text.setValue(QStringLiteral("Provider"), QStringLiteral("SQLOLEDB"));
    text.setValue(QStringLiteral("User ID"), User);
    if (!Password.isEmpty()) text.setValue(QStringLiteral("Password"), Password);
    text.setValue(QStringLiteral("Persist Security Info"),
                  Password.isEmpty() ? QStringLiteral("False") : QStringLiteral("True"));
    text.setValue(QStringLiteral("Initial Catalog"), QStringLiteral("master"));
    text.setValue(QStringLiteral("Data Source"), Server);
    return text.toString();
}

QString ServerDatabaseListSQL()
{
    // Object_id gives NULL for a database without the table, and NULL>0 is not true, so that
    // database drops out. Modules other than these three get the list unfiltered. The condition
    // dbid>4 leaves out the system databases.
    QString filter;
    if (ModuleId == 1)
        filter = QStringLiteral("AND Object_id(NAME+'.DBO.RES', 'U')>0");
    else if (ModuleId == 8)
        filter = QStringLiteral("AND Object_id(NAME+'.DBO.FISARSIV', 'U')>0");
    else if (ModuleId == 128)
        filter = QStringLiteral("AND Object_id(NAME+'.DBO.PSICIL', 'U')>0");
    return QStringLiteral("SELECT TOP 1000 name FROM sysdatabases WHERE dbid>4 ") + filter;
}

QString AllServerDatabasesSQL()
{
    // Without the dbid condition the system databases are listed as well, so their names count as
    // taken.
    return QStringLiteral("SELECT name FROM sysdatabases");
}

bool IsNewDatabaseName(const QString& Name)
{
    if (Name.isEmpty() || !IsValidDatabaseName(Name)) return false;
    for (const QChar c : Name)
        if (c.unicode() > 127 || !c.isLetterOrNumber()) return false;
    return true;
}
