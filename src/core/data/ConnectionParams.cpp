// Connection parameters of Database.Ini, connection strings and the
// before- and after-connect work of the data module's connections.
#include "core/data/ConnectionParams.h"

#include "core/DataModuleCreate.h"
#include "core/ProgramGlobals.h"
#include "core/SDM.h"
#include "core/config/ConfigCache.h"
#include "core/config/IniValues.h"
#include "core/data/ConnectionDatabaseName.h"
#include "core/data/ConnectionParamsMessages.h"
#include "core/data/ConnectionParams_p.h"
#include "core/data/SQLHelpers.h"
#include "core/data/SQLLiterals.h"
#include "core/messages/MessageDialogs.h"
#include "core/security/PasswordScramble.h"
#include "core/util/FileUtils.h"
#include "core/util/KrvUtils.h"
#include "core/windows/FormClasses.h"
#include "core/windows/FormRouter.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DbError.h"
#include "platform/db/backends/FreeTdsConfig.h"
#include "platform/db/backends/LocalPath.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/ini/IniFile.h"
#include "platform/stop/SilentAbort.h"
#include "platform/ui/Application.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

const QString DatabaseSection = QStringLiteral("Database");
const QString ServerSection = QStringLiteral("SQL Server Params");
const QString ScrambledPasswordKey = QStringLiteral("Pswd Encrypted");
const QString PlainPasswordKey = QStringLiteral("Numeric Pswd Encrypted");
const QString DatabaseFileKey = QStringLiteral("Veri Tabanı Dosyası");
const QString DefaultDatabaseFile = QStringLiteral("DB\\KORVANA.db");
const QString InstallationFileName = QStringLiteral("Installation.Ini");
const QString SelectionClass = QStringLiteral("TFDYSec");
constexpr int SelectionChosen = 1; // the selection dialog's OK result
// A longer path cannot name a file here; it is refused before the file system is asked.
constexpr qsizetype LongestPath = 4096;

QString quoted(const QString& value)
{
    return db::ConnectionString::quoteValue(value);
}

// The fragment starts and ends with ";", so it goes straight after the User ID value and the next
// key follows it without a separator. An empty password leaves the Password key out altogether.
QString passwordPartOf(const QString& password)
{
    return password.isEmpty() ? QStringLiteral(";Persist Security Info=False;")
                              : QStringLiteral(";Password=") + quoted(password) +
                                    QStringLiteral(";Persist Security Info=True;");
}

QString databaseIniPath()
{
    return FileInFolder(ProgramFolder(), DatabaseIniName() + QStringLiteral(".Ini"));
}

// A file that holds a password is readable by its owner only.
void restrictToOwner(const QString& path)
{
    if (QFile::exists(path)) QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The suite instance keeps its password in plain text under the old key; a
// missing one is the installation's default, which is not written into the file.
QString suiteInstancePassword()
{
    try {
        ini::IniFile file(databaseIniPath());
        // The existence test keeps a password stored as empty apart from a missing key: the empty
        // one is returned as it is, the missing one falls through to the installation's default,
        // as does a file that cannot be read.
        if (file.valueExists(ServerSection, PlainPasswordKey))
            return file.readString(ServerSection, PlainPasswordKey, QString());
    } catch (const std::exception&) {
    }
    return InstallationSetting(QStringLiteral("SQL Server"), QStringLiteral("Suite Instance Password"));
}

// Names the settings for the error text of ConnectDB. It looks at the globals, so
// ReadConnectionParams must have run and ActiveDatabaseName must be set before the call.
QStringList missingParameters()
{
    QStringList missing;
    if (!SQLServerMode) {
        missing << DatabaseFileKey;
        return missing;
    }
    if (ServerName.isEmpty()) missing << QStringLiteral("Server Name");
    if (LoginName.isEmpty()) missing << QStringLiteral("Login Name");
    if (ActiveDatabaseName.isEmpty()) missing << QStringLiteral("Database Name");
    return missing;
}

enum class TSelectionOutcome
{
    Unavailable, // no layer has registered the dialog
    Chosen,      // the dialog opened the main connection on the chosen database
    Left         // closed without a choice
};

// The database selection dialog, modally through the form router. Leaving it
// while the program starts ends the run.
TSelectionOutcome OpenDatabaseSelection()
{
    if (!IsFormClassRegistered(SelectionClass)) return TSelectionOutcome::Unavailable;
    const int result = OpenForm(SelectionClass, 0, nullptr, true);
    // Tested before the result, so a program that was ended inside the dialog stops here even if
    // the dialog returned OK.
    if (ui::applicationTerminated()) throw stop::SilentAbort(); // the run ends: no connect error follows
    if (result == SelectionChosen) return TSelectionOutcome::Chosen;
    if (ProgramStarting) {
        ui::terminateApplication();
        throw stop::SilentAbort();
    }
    return TSelectionOutcome::Left;
}

// Database.Ini must read as text; an error names it and says why.
void RequireReadableConnectionFile()
{
    const QString path = databaseIniPath();
    const ini::IniFault fault = ini::IniFile(path).fault();
    if (fault != ini::IniFault::None)
        throw db::DbError(db::DbErrorKind::Configuration, UnreadableIniFileMessage(path, fault));
}

bool embeddedDatabaseExists(const QString& Database)
{
    const QString path = EmbeddedDatabasePath(Database);
    return path.size() <= LongestPath && QFileInfo::exists(db::localFilePath(path));
}

// The embedded file Database.Ini names must exist; one the run chose (a new
// company) is made when it is opened.
bool configuredDatabaseMissing()
{
    return !SQLServerMode && SelectedDatabaseName.isEmpty() && !DatabaseName.isEmpty() &&
           !embeddedDatabaseExists(DatabaseName);
}

// A configured embedded database that does not exist is never created: the
// message names it and the selection dialog offers the existing ones. Returns
// once the dialog has opened the main connection on one of them.
void RefuseMissingDatabaseFile(const QString& Database)
{
    const QString message = MissingDatabaseFileMessage(EmbeddedDatabasePath(Database));
    // Without a registered dialog nobody can choose another file, so the same message goes out as
    // the connect error instead of a warning.
    if (!IsFormClassRegistered(SelectionClass)) throw db::DbError(db::DbErrorKind::Configuration, message);
    ShowWarning(message);
    if (OpenDatabaseSelection() != TSelectionOutcome::Chosen) throw stop::SilentAbort(); // already said
}

// "Data Source=" up to the next ";" or the end.
// Installation.Ini, kept owner-only; null when it is missing or unreadable.
std::unique_ptr<ini::IniFile> openInstallationFile()
{
    const QString path = FileInFolder(ProgramFolder(), InstallationFileName);
    // A missing file ends here, before permissions are set or an IniFile is made. The null result
    // makes the settings read as empty, so callers need no error handling for an absent
    // Installation.Ini.
    if (!QFile::exists(path)) return nullptr;
    restrictToOwner(path);
    try {
        return std::make_unique<ini::IniFile>(path);
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace

// Opens and reads Installation.Ini anew on each call, through a temporary InstallationSettings.
// Code that needs several values can hold one such object and ask it instead.
QString InstallationSetting(const QString& Section, const QString& Key)
{
    return InstallationSettings().value(Section, Key);
}

QStringList InstallationSettingKeys(const QString& Section)
{
    return InstallationSettings().keys(Section);
}

InstallationSettings::InstallationSettings() : m_file(openInstallationFile()) {}

// Defined in this file, where ini::IniFile is a complete type, which deleting the held file
// requires.
InstallationSettings::~InstallationSettings() = default;

QString InstallationSettings::value(const QString& Section, const QString& Key) const
{
    return m_file ? m_file->readString(Section, Key, QString()) : QString();
}

QStringList InstallationSettings::keys(const QString& Section) const
{
    return m_file ? m_file->keys(Section) : QStringList();
}

QString DefaultEmbeddedDatabase()
{
    return DefaultDatabaseFile;
}

// An absolute path is returned as it was given; NormalizePath serves only the test. A relative one
// such as "DB\KORVANA.db" is appended to ProgramFolder() with nothing in between, so that folder
// text has to end with a separator.
QString EmbeddedDatabasePath(const QString& Database)
{
    return QDir::isAbsolutePath(NormalizePath(Database)) ? Database : ProgramFolder() + Database;
}

// Fills the connection globals from Database.Ini. The order counts: SQLServerMode decides where
// DatabaseName is read from, and ServerName decides which password source is used.
void ReadConnectionParams()
{
    QString fromMemory;
    // GetCachedConfig looks in memory only, so this sends no query while the connection is still
    // being prepared. The shortcut also needs all three names filled; with one of them empty the
    // file is read again.
    if (GetCachedConfig(DatabaseSection, QStringLiteral("Baglanti Bilgilerini Hafizadan Oku"), fromMemory) &&
        fromMemory == QLatin1String("1") && !ServerName.isEmpty() && !LoginName.isEmpty() &&
        !DatabaseName.isEmpty())
        return;
    SQLServerMode = ReadDatabaseIni(DatabaseSection, QStringLiteral("SQL Server 2000"),
                                    QStringLiteral("1")) == QLatin1String("1");
    // DefaultServerName() is an argument and runs even when the key is stored, so each full read
    // also refreshes the list of installed instances.
    ServerName = ReadDatabaseIni(ServerSection, QStringLiteral("Server Name"), DefaultServerName());
    const QString password =
        ServerName.contains(SuiteInstanceName) ? suiteInstancePassword() : ReadStoredPassword();
    LoginName = ReadDatabaseIni(ServerSection, QStringLiteral("Login Name"), QStringLiteral("SA"));
    ProgramDateFollowsNightAudit =
        ReadDatabaseIni(QStringLiteral("Otel"), QStringLiteral("Program Tarihi Gece Raporu Alınca Değişsin"),
                        QStringLiteral("1")) == QLatin1String("1");
    PasswordPart = passwordPartOf(password);
    // The two modes keep the name in different sections. A server database has no default and may
    // stay empty, while the embedded one falls back to DB\KORVANA.db.
    DatabaseName = SQLServerMode ? ReadDatabaseIni(ServerSection, QStringLiteral("Database Name"), QString())
                                 : ReadDatabaseIni(ProgramIniSection, DatabaseFileKey, DefaultDatabaseFile);
}

// Reads the parameters again first, so the globals may change during the call. An empty Database
// means the configured one. The result is empty when the login, database or server name is
// missing; an empty password is accepted.
QString BuildSQLServerConnectionString(const QString& Database)
{
    ReadConnectionParams();
    const QString catalog = Database.isEmpty() ? DatabaseName : Database;
    if (LoginName.isEmpty() || catalog.isEmpty() || ServerName.isEmpty()) return {};
    return QStringLiteral("Provider=SQLOLEDB;User ID=") + quoted(LoginName) + PasswordPart +
           QStringLiteral("Initial Catalog=") + quoted(catalog) + QStringLiteral(";Data Source=") +
           quoted(ServerName);
}

// Closes the connection and gives it a new string without opening it. The result says whether a
// string is present, not whether the database can be reached. In embedded mode an empty Database
// leaves the previous string in place, and that one then decides the result.
bool SetupConnectionString(db::Connection& Connection, const QString& Database)
{
    Connection.close();
    if (SQLServerMode)
        Connection.setConnectionString(BuildSQLServerConnectionString(Database));
    else if (!Database.isEmpty())
        Connection.setConnectionString(db::ConnectionString::jetFile(EmbeddedDatabasePath(Database)));
    return !Connection.connectionString().isEmpty();
}

// Prepares the main connection, FSDM->DB, whichever connection is passed in. A preset string wins
// and skips Database.Ini, so the connection globals keep their earlier values in that case.
void ConnectDB(db::Connection&)
{
    TKorvanaDB& main = *FSDM->DB;
    if (!PresetConnectionString.isEmpty()) {
        main.close();
        main.setConnectionString(PresetConnectionString);
        return;
    }
    RequireReadableConnectionFile();
    ReadConnectionParams();
    // A database chosen during the run goes before the configured one: with "B" selected and "A"
    // in the file, "B" is opened.
    ActiveDatabaseName = SelectedDatabaseName.isEmpty() ? DatabaseName : SelectedDatabaseName;
    // Has to come before SetupConnectionString: once the string names a missing embedded file,
    // opening the connection would create it. When the call returns, the dialog has already opened
    // the main connection, so there is nothing left to set up.
    if (configuredDatabaseMissing()) {
        RefuseMissingDatabaseFile(DatabaseName);
        return;
    }
    // The dialog opens only when no connection string could be built. Both Chosen and Left return
    // without an error here; the exception below is for the case where no dialog is registered.
    if (SetupConnectionString(main, ActiveDatabaseName) ||
        OpenDatabaseSelection() != TSelectionOutcome::Unavailable)
        return;
    throw db::DbError(db::DbErrorKind::Configuration,
                      QStringLiteral("Veritabanı bağlantı parametreleri eksik (%1.Ini): %2")
                          .arg(DatabaseIniName(), missingParameters().join(QStringLiteral(", "))));
}

// Appends the server entries of the FreeTDS configuration to List without clearing it, and sets
// FirstSQLServerInstance and SuiteInstanceInstalled on the way. With no entries, value(0) makes
// the first instance an empty string.
void ListSQLServerInstances(QStringList& List)
{
    const QStringList instances = db::freeTdsServerEntries();
    List.append(instances);
    FirstSQLServerInstance = instances.value(0);
    SuiteInstanceInstalled = instances.contains(SuiteInstanceName);
}

QString DefaultServerName()
{
    // Cleared first because ListSQLServerInstances appends; otherwise the entries would pile up
    // with each read of the parameters.
    InstalledSQLServerInstances.clear();
    SuiteInstanceInstalled = false;
    ListSQLServerInstances(InstalledSQLServerInstances);
    // The default has the form computer\instance, for example PC1 followed by "\" and
    // SuiteInstanceName. Without that instance it is empty, and ServerName then stays empty unless
    // the file names a server.
    return SuiteInstanceInstalled ? GetComputerNameStr() + QLatin1Char('\\') + SuiteInstanceName : QString();
}

// Returns the password in readable form and moves an old plain entry to the scrambled key on the
// way, so a read may write Database.Ini. A scrambled entry goes before a plain one when both are
// present.
QString ReadStoredPassword()
{
    QString scrambled = ReadDatabaseIni(ServerSection, ScrambledPasswordKey, QString());
    const QString plain = ReadDatabaseIni(ServerSection, PlainPasswordKey, QString());
    if (scrambled.isEmpty() && !plain.isEmpty()) {
        try {
            // The scrambled text is written before the plain one is blanked. In the other order, a
            // failure between the two writes would lose the password.
            WriteDatabaseIni(ServerSection, ScrambledPasswordKey, ScramblePassword(plain));
            WriteDatabaseIni(ServerSection, PlainPasswordKey, QString()); // no password in the clear
        } catch (const std::exception&) {
            return plain; // not migrated: the file stays as it was
        }
        scrambled = ReadDatabaseIni(ServerSection, ScrambledPasswordKey, QString());
    }
    if (!scrambled.isEmpty()) restrictToOwner(databaseIniPath());
    return UnscramblePassword(scrambled);
}

// Asks the server's master database for the name. False also covers a failed connection or query,
// so it does not prove that the database is absent.
bool SQLServerDatabaseExists(const QString& Name)
{
    try {
        const QString server =
            ReadDatabaseIni(ServerSection, QStringLiteral("Server Name"), DefaultServerName());
        const QString password = ReadStoredPassword();
        const QString login =
            ReadDatabaseIni(ServerSection, QStringLiteral("Login Name"), QStringLiteral("SA"));
        // ADOdb and qSec are shared members of the data module and stay pointed at master
        // afterwards; code that uses them next must set its own connection string and statement.
        FSDM->ADOdb->close();
        FSDM->ADOdb->setConnectionString(
            QStringLiteral("Provider=SQLOLEDB;User ID=") + quoted(login) + passwordPartOf(password) +
            QStringLiteral("Initial Catalog=master;Data Source=") + quoted(server));
        db::Dataset& qSec = *FSDM->qSec;
        qSec.close();
        qSec.setConnection(FSDM->ADOdb);
        qSec.setSql(QStringLiteral("SELECT * FROM master.dbo.sysdatabases WHERE name=") + QuotedSQL(Name));
        qSec.open();
        return qSec.recordCount() == 1;
    } catch (const stop::SilentAbort&) {
        // Passed on so that an action already ended by the connection's dialog does not go on as a
        // plain "not found".
        throw;
    } catch (const std::exception&) {
        return false;
    }
}

QString ServerNameOfMainConnection()
{
    const QString connectionString = FSDM ? FSDM->DB->connectionString() : QString();
    // A string without a data source is answered with the placeholder, as is a missing data
    // module, so callers get a text to show in both cases.
    if (connectionString.isEmpty() || !connectionString.contains(QLatin1String("Data Source=")))
        return QStringLiteral("No Database Selected");
    return ConnectionDataSource(connectionString);
}

QString SiblingDatabaseFileName(const QString& Name)
{
    return Name + QStringLiteral(".db");
}

void MainConnectionAfterConnect(db::Connection& Connection)
{
    // Both statements are SQL Server session settings, which the embedded engine does not know.
    // They last as long as the session and so have to be sent again after each connect.
    if (Connection.dialect().kind() != db::SqlDialect::Kind::SqlServer) return;
    // Reads then neither wait for other sessions' write locks nor block them, at the price that a
    // query may see rows that are later rolled back.
    ExecQuery(QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED"), &Connection);
    // The date-time literals are written month first.
    ExecQuery(QStringLiteral("SET DATEFORMAT mdy"), &Connection);
}

// Points a secondary connection at the database Name: on SQL Server another catalog with the same
// server and login, in embedded mode a file in the folder of the main database.
void SetupSideConnection(db::Connection& Connection, const QString& Name)
{
    ReadConnectionParams();
    if (SQLServerMode) {
        SetupConnectionString(Connection, Name);
        return;
    }
    // Side files only beside a main database that exists (the main connect offers the selection).
    if (configuredDatabaseMissing())
        throw db::DbError(db::DbErrorKind::Configuration,
                          MissingDatabaseFileMessage(EmbeddedDatabasePath(DatabaseName)));
    const QString main = DatabaseName.isEmpty() ? DefaultDatabaseFile : DatabaseName;
    // The last separator of either kind ends the folder part. For "DB\KORVANA.db" slash is 2,
    // left(3) gives "DB\", and Name "X" becomes "DB\X.db". Without a separator slash is -1,
    // left(0) is empty, and the file lands in the program folder.
    const qsizetype slash = qMax(main.lastIndexOf(QLatin1Char('\\')), main.lastIndexOf(QLatin1Char('/')));
    SetupConnectionString(Connection, main.left(slash + 1) + SiblingDatabaseFileName(Name));
}

// Built from Installation.Ini alone, independent of Database.Ini and the connection globals. An
// empty result means that no central server is configured; a missing login or password does not
// prevent the string from being built.
QString CentralServerConnectionString()
{
    const QString section = QStringLiteral("Central Server");
    const QString server = InstallationSetting(section, QStringLiteral("Server"));
    const QString database = InstallationSetting(section, QStringLiteral("Database"));
    if (server.isEmpty() || database.isEmpty()) return {};
    return QStringLiteral("Provider=SQLOLEDB;Persist Security Info=True;User ID=") +
           quoted(InstallationSetting(section, QStringLiteral("Login"))) + QStringLiteral(";Password=") +
           quoted(InstallationSetting(section, QStringLiteral("Password"))) +
           QStringLiteral(";Initial Catalog=") + quoted(database) + QStringLiteral(";Data Source=") +
           quoted(server);
}

void TFSDM::DBEntBeforeConnect(db::Connection& Connection)
{
    if (UserBranchId.isEmpty())
        ShowStopError(QStringLiteral("Kullanıcı Şubesi Belirlenmemiş ! Ent DB Açılamaz."));
    // The open window decides which connection string of the branch is used: the personnel one
    // while FPersonelEnt exists, otherwise the hotel one.
    const QString column = FindApplicationWindow(QStringLiteral("FPersonelEnt"))
                               ? QStringLiteral("PERSONELCONNSTR")
                               : QStringLiteral("HOTELCONNSTR");
    // The "0" in front keeps the condition a number: branch "12" is compared as 012, which is 12,
    // and an empty branch as 0 instead of breaking the statement.
    QString connectionString = SQLLookupString(QStringLiteral("SELECT ") + column +
                                               QStringLiteral(" FROM SUBELER WHERE SUBEID=0") + UserBranchId);
    // Looked up last, so an open FMuhFisAktarim window overrides the string picked above, even
    // when FPersonelEnt is open too.
    if (FindApplicationWindow(QStringLiteral("FMuhFisAktarim")))
        connectionString =
            SQLLookupString(QStringLiteral("SELECT QNVCONNSTR FROM SUBELER WHERE SUBEID=0") + UserBranchId);
    Connection.setConnectionString(connectionString);
}

// Adds columns that this database may lack. It runs after each connect, and once a column exists
// its ALTER TABLE fails, which is expected and ignored.
void TFSDM::DBEntAfterConnect(db::Connection& Connection)
{
    for (const char* statement :
         {"ALTER TABLE DEPGGMUH ADD FHESAPID INT", "ALTER TABLE FATISL ADD MASMERID INT",
          "ALTER TABLE PANDEPTGG ADD FHESAPID INT"}) {
        // One try per statement, so a column that is already there does not keep the following
        // ones from being added. Exceptions other than db::DbError still reach the caller.
        try {
            Connection.execute(QString::fromLatin1(statement));
        } catch (const db::DbError&) {
        }
    }
}
