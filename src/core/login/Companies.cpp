/*
 * Moves the main connection between company databases and decides which companies a user may see.
 * SelectCompanyConnection finds the company's stored connection string, stamps it with program and
 * user, publishes it in PresetConnectionString and reopens the connection from there. Access rests
 * on one SQL condition from CompanyListFilter, which IsCompanyOpenTo reuses for a single company.
 * The remaining functions create the company table, list databases and their users, and mask
 * passwords for display.
 */
#include "core/login/Companies.h"

#include "core/data/SDM.h"
#include "core/data/SQLHelpers.h"
#include "core/data/SQLLiterals.h"
#include "core/desktop/StatusBar.h"
#include "core/login/DatabaseSelection.h"
#include "core/messages/MessageDialogs.h"
#include "core/schema/DMSetupTablo.h"
#include "core/schema/FrameworkTables.h"
#include "core/settings/ConfigCache.h"
#include "core/startup/ConnectionParams.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/KrvUtils.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/dataset/Field.h"
#include "platform/db/sql/SqlDialect.h"

#include <QApplication>
#include <stdexcept>

namespace {

// An explicit id wins, then the id looked up by code, then the logged-in user. The result is -1
// when the logged-in id is not a number, and the connection string then stays unstamped.
int userIdOf(const QString& UserCode, int UserId)
{
    if (UserId != -1) return UserId;
    if (!UserCode.isEmpty())
        return SQLLookupInteger(QStringLiteral("SELECT USERID FROM [USER] WHERE KODU=N") +
                                QuotedSQL(UserCode));
    bool ok = false;
    const int loggedIn = FSDM->UserID.toInt(&ok);
    return ok ? loggedIn : -1;
}

// The connection string with the program, version and user as attributes; unchanged without a user.
QString withClientAttributes(const QString& ConnectionString, int UserId)
{
    if (UserId < 0) return ConnectionString;
    db::ConnectionString parsed = db::ConnectionString::parse(ConnectionString);
    // SQL Server reports these two as the session's program name and host name, so a session can
    // be traced to a user id.
    parsed.setValue(QStringLiteral("Application Name"),
                    QApplication::applicationName() + QStringLiteral(" - V") + GetAppVersion());
    parsed.setValue(QStringLiteral("Workstation ID"), QString::number(UserId));
    return parsed.toString();
}

// Closes the main connection and opens it on PresetConnectionString. The
// string is set here rather than in the before-connect event, which does not
// run again while the first connect is still in it. The cached settings and
// rights were read from the database left behind.
void reconnectMain()
{
    // PresetConnectionString must already hold the target string when this runs. An exception from
    // connecting leaves the caches cleared.
    TKorvanaDB& main = *FSDM->DB;
    main.close();
    ClearConfigCache();
    ClearRightsCache();
    main.setConnectionString(QString());
    ConnectDB(main);
    main.open();
}

QString companyConnectionString(const QString& CompanyId)
{
    TDDSet& companies = *FSDM->tSIRKETLER;
    // Reopened so that companies added or changed since the last open are found.
    companies.close();
    companies.open();
    for (companies.first(); !companies.eof(); companies.next())
        if (companies.fieldByName(QStringLiteral("SIRKETID")).asString() == CompanyId)
            return companies.fieldByName(QStringLiteral("SIRKETCS")).asString();
    return QString();
}

void reconnectCurrentDatabases(int UserId)
{
    // Taken from the connection before it is closed, as reconnectMain clears the connection's own
    // string.
    PresetConnectionString = withClientAttributes(FSDM->DB->connectionString(), UserId);
    try {
        reconnectMain();
    } catch (const std::exception&) {
        // One more attempt from a closed state; if that fails too, the exception reaches the
        // caller and the setup connection is left untouched.
        FSDM->DB->close();
        reconnectMain();
    }
    TKorvanaDB& setup = *FSDM->DBSetup;
    // The setup string is built before closing, and set while the connection is closed so that the
    // new attributes apply from the next open.
    const QString setupString = withClientAttributes(setup.connectionString(), UserId);
    setup.close();
    setup.setConnectionString(setupString);
    setup.open();
}

bool isDigits(const QString& Text)
{
    if (Text.isEmpty()) return false;
    for (const QChar c : Text)
        if (!c.isDigit()) return false;
    return true;
}

} // namespace

bool SelectCompanyConnection(const QString& CompanyId, const QString& UserCode, int UserId)
{
    // Resolved first, because both ways of reconnecting write the id into the connection string.
    const int userId = userIdOf(UserCode, UserId);
    if (!CompanyId.isEmpty()) {
        const QString connectionString = companyConnectionString(CompanyId);
        // A company that is unknown or has no string leaves the current connection alone. The
        // function can then still return true, so true means connected, not switched.
        if (!connectionString.isEmpty()) {
            PresetConnectionString = withClientAttributes(connectionString, userId);
            reconnectMain();
            UpdateStatusBar();
        }
    } else if (ModuleId == 16) {
        reconnectCurrentDatabases(userId);
    }
    return FSDM->DB->isOpen();
}

void CreateCompanyTable()
{
    db::Connection& setup = *FSDM->DBSetup;
    try {
        // SQL Server gets its own statement with an identity key; other databases build the table
        // from the framework's definition, which must contain SIRKETLER.
        if (IsSqlServerConnection(setup))
            setup.execute(QStringLiteral("CREATE TABLE [dbo].[SIRKETLER] ([SIRKETID] [int] IDENTITY(1,1) NOT "
                                         "NULL, [SIRKETADI] [nvarchar](50) "
                                         "NULL, [SIRKETCS] [nvarchar](500) NULL, [QNVVERSION] [SMALLINT] "
                                         "NULL, [MODUL] [SMALLINT] NULL) ON "
                                         "[PRIMARY]"));
        else
            CreateTableIfMissing(*FindFrameworkTable(TFrameworkTableSet::Setup, QStringLiteral("SIRKETLER")),
                                 &setup);
        // Bound values: the connection string holds the password.
        setup.execute(QStringLiteral("INSERT INTO SIRKETLER (SIRKETADI,SIRKETCS) VALUES (?,?)"),
                      {ActiveDatabaseName, FSDM->DB->connectionString()});
    } catch (const std::exception& e) {
        // Creation and first row share one try block, so a failed creation also skips the insert.
        ShowMsg(QString::fromUtf8(e.what()));
    }
}

void tSIRKETLERBeforeOpen(db::Dataset& DataSet)
{
    // A dataset of another type is left unfiltered. A company without a module is listed in each
    // module.
    if (auto* companies = dynamic_cast<TDDSet*>(&DataSet))
        companies->eFilter = QStringLiteral("MODUL IS NULL OR MODUL=") + QString::number(ModuleId);
}

QString CompanyListFilter(const QString& UserCode)
{
    // The code is searched with commas around it, so "AL" does not match ",ALI,"; KULLANICILAR
    // must be stored with edge commas. A NULL MODUL counts as 0 here. The last part names
    // SIRKETLER.SIRKETID, so the condition fits only a query that reads SIRKETLER under its own
    // name.
    return QStringLiteral("(ISNULL(MODUL,0)=") + QString::number(ModuleId) + QStringLiteral(")") +
           QStringLiteral(" AND ") +
           QStringLiteral(" (SIRKETID IN (SELECT SIRKETID FROM SIRKETLER_YETKI WHERE CHARINDEX(") +
           QuotedSQL(QLatin1Char(',') + UserCode + QLatin1Char(',')) +
           QStringLiteral(",KULLANICILAR)>0) OR ") +
           QStringLiteral(
               "  NOT EXISTS(SELECT SIRKETID FROM SIRKETLER_YETKI WHERE SIRKETID=SIRKETLER.SIRKETID))");
}

bool IsCompanyOpenTo(const QString& CompanyId, const QString& UserCode)
{
    // The id goes into the statement unquoted, so anything but digits is refused before a query is
    // built.
    if (!isDigits(CompanyId)) return false;
    return SQLHasRows(QStringLiteral("SELECT SIRKETID FROM SIRKETLER WHERE SIRKETID=") + CompanyId +
                          QStringLiteral(" AND ") + CompanyListFilter(UserCode),
                      FSDM->DBSetup);
}

QStringList CompanyDatabaseNames()
{
    // Without a server there is no database catalogue to ask, so the company files in the DB
    // folder form the list.
    if (!IsSqlServerConnection(*FSDM->DBSetup))
        return CompanyDatabaseFiles(ProgramFolder() + QStringLiteral("DB"));
    QStringList names;
    const db::ResultSet result = FSDM->DBSetup->query(QStringLiteral(
        "  SELECT name\r\n    FROM   sys.databases    WHERE  name NOT IN ('master', 'model', 'msdb', "
        "'tempdb')    AND NAME NOT LIKE 'Report%'  ORDER BY name"));
    for (const auto& row : result.rows)
        names << row[0].toString();
    return names;
}

QStringList CompanyDatabaseUsers(const QString& Database)
{
    // The name becomes part of a FROM clause or a file path below, so it must equal an entry of
    // the list exactly, including case.
    if (!CompanyDatabaseNames().contains(Database))
        throw std::invalid_argument("not a company database of the list");
    QStringList users;
    if (IsSqlServerConnection(*FSDM->DBSetup)) {
        const db::SqlDialect& dialect = FSDM->DBSetup->dialect();
        // Reads the other database over the setup connection; the two dots before [USER] leave the
        // schema at its default.
        const db::ResultSet result = FSDM->DBSetup->query(
            QStringLiteral("SELECT ") +
            dialect.concat({QStringLiteral("KODU"), QStringLiteral("' '"), QStringLiteral("ADI")}) +
            QStringLiteral(" FROM ") + dialect.quotedName(Database) +
            QStringLiteral("..[USER] ORDER BY KODU "));
        for (const auto& row : result.rows)
            users << row[0].toString();
        return users;
    }
    // The embedded company file is read on its own connection.
    db::Connection file(QStringLiteral("CompanyUsers"));
    file.setConnectionString(
        db::ConnectionString::jetFile(ProgramFolder() + QStringLiteral("DB/") + Database));
    const db::ResultSet result = file.query(QStringLiteral("SELECT KODU, ADI FROM [USER] ORDER BY KODU"));
    // Trimming drops the joining blank for a user without a name.
    for (const auto& row : result.rows)
        users << (row[0].toString() + QLatin1Char(' ') + row[1].toString()).trimmed();
    return users;
}

QString MaskedConnectionString(const QString& ConnectionString)
{
    db::ConnectionString parsed = db::ConnectionString::parse(ConnectionString);
    // Both spellings of the key are covered. Only a key that is present is set, so a string
    // without a password does not gain a masked one.
    for (const char* key : {"Password", "PWD"})
        if (parsed.contains(QLatin1String(key))) parsed.setValue(QLatin1String(key), QStringLiteral("*****"));
    return parsed.toString();
}
