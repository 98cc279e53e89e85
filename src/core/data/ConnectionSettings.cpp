// Connection parameters of Database.Ini and Installation.Ini and the
// connection strings built from them.
#include "core/data/ConnectionSettings.h"

#include "core/data/ConnectionDatabaseName.h"
#include "core/data/SDM.h"
#include "core/data/SQLLiterals.h"
#include "core/settings/ConfigCache.h"
#include "core/settings/IniValues.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/FileUtils.h"
#include "core/util/KrvUtils.h"
#include "core/util/PasswordScramble.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/backends/FreeTdsConfig.h"
#include "platform/ini/IniFile.h"
#include "platform/stop/SilentAbort.h"

#include <QDir>
#include <QFile>

#include <memory>

namespace {

const QString DatabaseSection = QStringLiteral("Database");
const QString ServerSection = QStringLiteral("SQL Server Params");
const QString ScrambledPasswordKey = QStringLiteral("Pswd Encrypted");
const QString PlainPasswordKey = QStringLiteral("Numeric Pswd Encrypted");
const QString DefaultDatabaseFile = QStringLiteral("DB\\KORVANA.db");
const QString InstallationFileName = QStringLiteral("Installation.Ini");

// Server, login, password and database name each pass through here before they are joined into a
// connection string, so that a value cannot be taken for the start of another key.
QString quoted(const QString& value)
{
    return db::ConnectionString::quoteValue(value);
}

// The piece begins and ends with a semicolon because the callers put it directly between the User
// ID value and "Initial Catalog=" without separators of their own. With an empty password the
// Password key is left out altogether and Persist Security Info becomes False.
QString passwordPartOf(const QString& password)
{
    return password.isEmpty() ? QStringLiteral(";Persist Security Info=False;")
                              : QStringLiteral(";Password=") + quoted(password) +
                                    QStringLiteral(";Persist Security Info=True;");
}

// A file that holds a password is readable by its owner only.
void restrictToOwner(const QString& path)
{
    // This replaces the whole permission set, so rights that a group or others had are dropped and
    // not merely left alone. A missing file is skipped, not created.
    if (QFile::exists(path)) QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The suite instance keeps its password in plain text under the old key; a
// missing one is the installation's default, which is not written into the file.
QString suiteInstancePassword()
{
    // An error while reading falls through to the Installation.Ini default below, just as a
    // missing key does.
    try {
        // The test is for the key, not for its text: a key that is present but empty counts as a
        // configured empty password and does not fall back to the default.
        ini::IniFile file(DatabaseIniPath());
        if (file.valueExists(ServerSection, PlainPasswordKey))
            return file.readString(ServerSection, PlainPasswordKey, QString());
    } catch (const std::exception&) {
    }
    return InstallationSetting(QStringLiteral("SQL Server"), QStringLiteral("Suite Instance Password"));
}

// Installation.Ini, kept owner-only; null when it is missing or unreadable.
std::unique_ptr<ini::IniFile> openInstallationFile()
{
    const QString path = FileInFolder(ProgramFolder(), InstallationFileName);
    if (!QFile::exists(path)) return nullptr;
    // Permissions are narrowed before the file is opened, so this happens even when reading it
    // then fails.
    restrictToOwner(path);
    try {
        return std::make_unique<ini::IniFile>(path);
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace

QString DatabaseFileKey()
{
    return QStringLiteral("Veri Tabanı Dosyası");
}

QString DatabaseIniPath()
{
    return FileInFolder(ProgramFolder(), DatabaseIniName() + QStringLiteral(".Ini"));
}

// Each call builds a temporary InstallationSettings and so opens the file again. Code that needs
// several values can keep one object instead.
QString InstallationSetting(const QString& Section, const QString& Key)
{
    return InstallationSettings().value(Section, Key);
}

QStringList InstallationSettingKeys(const QString& Section)
{
    return InstallationSettings().keys(Section);
}

InstallationSettings::InstallationSettings() : m_file(openInstallationFile()) {}

// Defined here and not in the header, where ini::IniFile is only declared: unique_ptr needs the
// complete type to delete the file object.
InstallationSettings::~InstallationSettings() = default;

// A missing file and a missing key both give an empty string, so callers can test only for
// emptiness.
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

// The normalized form serves the absolute-path test only; the text returned keeps the separators
// as configured. A relative value such as "DB\KORVANA.db" is appended to ProgramFolder() by plain
// concatenation, so that folder has to end with a separator.
QString EmbeddedDatabasePath(const QString& Database)
{
    return QDir::isAbsolutePath(NormalizePath(Database)) ? Database : ProgramFolder() + Database;
}

// Fills the global connection parameters that the string builders use.
// BuildSQLServerConnectionString calls it each time, so a changed INI file takes effect at the
// next build unless the values in memory are kept.
void ReadConnectionParams()
{
    // With this setting at "1" the globals are kept as they are, but only once server, login and
    // database name are all filled; if one is empty, everything is read again.
    QString fromMemory;
    if (GetCachedConfig(DatabaseSection, QStringLiteral("Baglanti Bilgilerini Hafizadan Oku"), fromMemory) &&
        fromMemory == QLatin1String("1") && !ServerName.isEmpty() && !LoginName.isEmpty() &&
        !DatabaseName.isEmpty())
        return;
    const IniFileReading reading(DatabaseIniName());
    // The mode has to be known before DatabaseName is read at the end, because it decides which
    // section and key that name comes from. Anything other than "1" means file mode.
    SQLServerMode = ReadDatabaseIni(DatabaseSection, QStringLiteral("SQL Server 2000"),
                                    QStringLiteral("1")) == QLatin1String("1");
    // DefaultServerName() is evaluated as an argument even when the file names a server, so each
    // read also refreshes the instance list and the SuiteInstanceInstalled flag.
    ServerName = ReadDatabaseIni(ServerSection, QStringLiteral("Server Name"), DefaultServerName());
    // The match is on a part of the name, so "PC1\" followed by the instance name takes the suite
    // password just as the bare instance name does.
    const QString password =
        ServerName.contains(SuiteInstanceName) ? suiteInstancePassword() : ReadStoredPassword();
    LoginName = ReadDatabaseIni(ServerSection, QStringLiteral("Login Name"), QStringLiteral("SA"));
    ProgramDateFollowsNightAudit =
        ReadDatabaseIni(QStringLiteral("Otel"), QStringLiteral("Program Tarihi Gece Raporu Alınca Değişsin"),
                        QStringLiteral("1")) == QLatin1String("1");
    PasswordPart = passwordPartOf(password);
    // In file mode this global holds a file path, not a catalog name.
    DatabaseName = SQLServerMode ? ReadDatabaseIni(ServerSection, QStringLiteral("Database Name"), QString())
                                 : ReadDatabaseIni(ProgramIniSection, DatabaseFileKey(), DefaultDatabaseFile);
}

// An empty Database stands for the configured DatabaseName. If login, catalog or server is missing
// the result is empty, which SetupConnectionString passes on as false.
QString BuildSQLServerConnectionString(const QString& Database)
{
    ReadConnectionParams();
    const QString catalog = Database.isEmpty() ? DatabaseName : Database;
    if (LoginName.isEmpty() || catalog.isEmpty() || ServerName.isEmpty()) return {};
    return QStringLiteral("Provider=SQLOLEDB;User ID=") + quoted(LoginName) + PasswordPart +
           QStringLiteral("Initial Catalog=") + quoted(catalog) + QStringLiteral(";Data Source=") +
           quoted(ServerName);
}

// SQLServerMode is tested as it was last read, so ReadConnectionParams has to run before the first
// call. In file mode an empty Database leaves the connection's present string in place. The result
// says only that a string is set; nothing is opened here.
bool SetupConnectionString(db::Connection& Connection, const QString& Database)
{
    Connection.close();
    if (SQLServerMode)
        Connection.setConnectionString(BuildSQLServerConnectionString(Database));
    else if (!Database.isEmpty())
        Connection.setConnectionString(db::ConnectionString::jetFile(EmbeddedDatabasePath(Database)));
    return !Connection.connectionString().isEmpty();
}

// Entries are appended to List, while the two globals are taken from the fresh entries alone. With
// no entries, FirstSQLServerInstance becomes empty.
void ListSQLServerInstances(QStringList& List)
{
    const QStringList instances = db::freeTdsServerEntries();
    List.append(instances);
    FirstSQLServerInstance = instances.value(0);
    SuiteInstanceInstalled = instances.contains(SuiteInstanceName);
}

QString DefaultServerName()
{
    // The list is emptied first because ListSQLServerInstances appends; otherwise each call would
    // add the same instances again.
    InstalledSQLServerInstances.clear();
    SuiteInstanceInstalled = false;
    ListSQLServerInstances(InstalledSQLServerInstances);
    return SuiteInstanceInstalled ? GetComputerNameStr() + QLatin1Char('\\') + SuiteInstanceName : QString();
}

// Moves a password still stored under the plain key to the scrambled one on first reading, then
// returns the unscrambled text. An existing scrambled value wins and the plain key is then not
// looked at further.
QString ReadStoredPassword()
{
    QString scrambled = ReadDatabaseIni(ServerSection, ScrambledPasswordKey, QString());
    const QString plain = ReadDatabaseIni(ServerSection, PlainPasswordKey, QString());
    if (scrambled.isEmpty() && !plain.isEmpty()) {
        try {
            // The scrambled copy is written before the plain key is emptied, so a failure of this
            // first write cannot lose the password.
            WriteDatabaseIni(ServerSection, ScrambledPasswordKey, ScramblePassword(plain));
            WriteDatabaseIni(ServerSection, PlainPasswordKey, QString()); // no password in the clear
        } catch (const std::exception&) {
            return plain; // not migrated: the file stays as it was
        }
        // Read back from the file, so that the value unscrambled below is the one actually stored.
        scrambled = ReadDatabaseIni(ServerSection, ScrambledPasswordKey, QString());
    }
    if (!scrambled.isEmpty()) restrictToOwner(DatabaseIniPath());
    return UnscramblePassword(scrambled);
}

// Reads server, login and password itself and does not assign the ServerName, LoginName and
// PasswordPart globals. It borrows the data module's ADOdb and qSec, so FSDM must exist, and both
// are left pointing at master afterwards.
bool SQLServerDatabaseExists(const QString& Name)
{
    try {
        const QString server =
            ReadDatabaseIni(ServerSection, QStringLiteral("Server Name"), DefaultServerName());
        const QString password = ReadStoredPassword();
        const QString login =
            ReadDatabaseIni(ServerSection, QStringLiteral("Login Name"), QStringLiteral("SA"));
        FSDM->ADOdb->close();
        // The connection goes to master because the database asked about may not exist, and naming
        // it as the catalog would then fail.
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
        // This handler has to stand before the general one, so that an abort reaches the caller
        // and is not turned into an answer.
        throw;
    } catch (const std::exception&) {
        // A failed login or an unreachable server ends here too, so false does not prove that the
        // database is absent.
        return false;
    }
}

// The search for "Data Source=" is case-sensitive. Without a data module, a connection string or
// that key, the fixed text is returned in place of a server name, so the result is never empty in
// those cases.
QString ServerNameOfMainConnection()
{
    const QString connectionString = FSDM ? FSDM->DB->connectionString() : QString();
    if (connectionString.isEmpty() || !connectionString.contains(QLatin1String("Data Source=")))
        return QStringLiteral("No Database Selected");
    return ConnectionDataSource(connectionString);
}

QString SiblingDatabaseFileName(const QString& Name)
{
    return Name + QStringLiteral(".db");
}

// Only server and database are required; an empty login or password is still written into the
// string.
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
