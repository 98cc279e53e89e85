/*
 * Follows the connection settings from the ini files of a temporary folder, through
 * ReadConnectionParams and the globals it fills, to the connection strings and the statements sent
 * on opening. For SQL Server a recording backend takes the place of the driver, logs the
 * statements and gives prepared answers, while file mode works on real database files under DB. A
 * connection builds its string just before it opens, so tests that change the mode rewrite
 * Database.Ini, close the connection and clear its string first. The last test drives the editor
 * widget for such strings.
 */
#include "DataModuleFixture.h"

#include "core/data/ConnectionDatabaseName.h"
#include "core/data/ConnectionSettings.h"
#include "core/data/ConnectionStringEditor.h"
#include "core/data/DatabaseFailure.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/KrvUtils.h"
#include "core/util/PasswordScramble.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DbError.h"
#include "platform/db/backends/RecordingBackend.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/ini/IniFile.h"
#include "platform/stop/SilentAbort.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

class ConnectionParamsTest : public ::testing::Test, public DataModuleFixture
{
protected:
    QString iniValue(const QString& section, const QString& key)
    {
        // The file is read again on each call, so the result is what is on disk now. The default
        // tells an absent key from one that is present but empty.
        return ini::IniFile(folder.filePath("Database.Ini")).readString(section, key, "<missing>");
    }
};

TEST_F(ConnectionParamsTest, AFirstStartBesideTheSuiteInstanceWritesTheDefaultsButNoPassword)
{
    folder.writeFile("freetds.conf", "[global]\ntds version = 7.4\n[MEROZSQL]\nhost = 127.0.0.1\n");
    folder.writeFile("Installation.Ini", "[SQL Server]\r\nSuite Instance Password=12345678\r\n");
    // Neither file written above is Database.Ini; the values checked below get there through this
    // call.
    ReadConnectionParams();
    // The default server is this computer plus the instance named by the section in freetds.conf.
    const QString server = GetComputerNameStr() + "\\MEROZSQL";
    EXPECT_EQ(iniValue("Database", "SQL Server 2000"), "1");
    EXPECT_EQ(iniValue("SQL Server Params", "Server Name"), server);
    EXPECT_EQ(iniValue("SQL Server Params", "Login Name"), "SA");
    EXPECT_EQ(iniValue("SQL Server Params", "Database Name"), "");
    EXPECT_FALSE(ini().contains("12345678")); // the instance password stays in the installation settings
    EXPECT_EQ(PasswordPart, ";Password=12345678;Persist Security Info=True;");
    // A zero mask means that neither the group nor other users can read the file holding the
    // password.
    EXPECT_EQ(QFile::permissions(folder.filePath("Installation.Ini")) & (QFile::ReadOther | QFile::ReadGroup),
              0);

    // The database name is empty: without the selection dialog the first statement names what is missing.
    try {
        // The query opens the connection on demand, so the missing setting surfaces here and not
        // in ReadConnectionParams.
        sdm->DB->query("SELECT 1");
        FAIL() << "connected without a database name";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::DbErrorKind::Configuration);
        EXPECT_TRUE(e.text().contains("Database Name")) << e.text().toStdString();
    }
}

TEST_F(ConnectionParamsTest, APlainPasswordIsMigratedToTheScrambledKeyAndRemoved)
{
    folder.writeFile("Database.Ini",
                     "[SQL Server Params]\r\nServer Name=SRV\r\nNumeric Pswd Encrypted=gizli;1\r\n");
    ReadConnectionParams();
    // A semicolon separates the parts of a connection string, so this password is quoted; 12345678
    // in the test above needs no quotes.
    EXPECT_EQ(PasswordPart, ";Password=\"gizli;1\";Persist Security Info=True;");
    const QString scrambled = iniValue("SQL Server Params", "Pswd Encrypted");
    // This relies on ScramblePassword giving the same text each time for the same password.
    EXPECT_EQ(scrambled, ScramblePassword("gizli;1"));
    // The old key stays in the file with an empty value; a deleted key would read as <missing>.
    EXPECT_EQ(iniValue("SQL Server Params", "Numeric Pswd Encrypted"), "");
    EXPECT_FALSE(ini().contains("gizli"));
    EXPECT_EQ(QFile::permissions(folder.filePath("Database.Ini")) & (QFile::ReadOther | QFile::ReadGroup), 0);
    ReadConnectionParams(); // later reads use the scrambled key
    EXPECT_EQ(ReadStoredPassword(), "gizli;1");
}

TEST_F(ConnectionParamsTest, SqlServerConnectionStringsKeepTheirTextAndQuoteOnlyWhatNeedsIt)
{
    folder.writeFile("Database.Ini", "[SQL Server Params]\r\nServer Name=SRV\\MEROZSQL\r\nLogin Name=sa\r\n"
                                     "Database Name=OTEL\r\n");
    // With no password stored the string has no Password part and says Persist Security
    // Info=False.
    EXPECT_EQ(BuildSQLServerConnectionString(), "Provider=SQLOLEDB;User ID=sa;Persist Security "
                                                "Info=False;Initial Catalog=OTEL;Data Source=SRV\\MEROZSQL");
    // The argument replaces the database name of the settings and leaves the other parts as they
    // are.
    EXPECT_EQ(BuildSQLServerConnectionString("DIVEROVIVI"),
              "Provider=SQLOLEDB;User ID=sa;Persist Security Info=False;Initial Catalog=DIVEROVIVI;Data "
              "Source=SRV\\MEROZSQL");

    // The server name carries text that looks like a further part. Unquoted, it would split at the
    // semicolon and switch on Trusted_Connection, so the string is parsed back to see that it
    // stays one value.
    folder.writeFile("Database.Ini",
                     QString("[SQL Server Params]\r\nServer Name=srv;Trusted_Connection=yes\r\n"
                             "Login Name=sa\r\nDatabase Name=OTEL\r\nPswd Encrypted=%1\r\n")
                         .arg(ScramblePassword("p}w;x"))
                         .toUtf8());
    const QString text = BuildSQLServerConnectionString();
    const auto parsed = db::ConnectionString::parse(text);
    EXPECT_EQ(parsed.value("Data Source"), "srv;Trusted_Connection=yes");
    EXPECT_EQ(parsed.value("Password"), "p}w;x");
    EXPECT_FALSE(parsed.contains("Trusted_Connection"));
    // "}" with ";" cannot reach the driver as one value.
    try {
        parsed.toOdbc({}, "HOST");
        ADD_FAILURE() << "written";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::DbErrorKind::Configuration);
        EXPECT_TRUE(e.text().contains("Password")) << e.text().toStdString();
        // The error names the part that cannot be written but must not repeat the password itself.
        EXPECT_FALSE(e.text().contains("p}w"));
    }

    folder.writeFile("Database.Ini",
                     QString("[SQL Server Params]\r\nServer Name=srv;Trusted_Connection=yes\r\n"
                             "Login Name=s}a\r\nDatabase Name=OTEL\r\nPswd Encrypted=%1\r\n")
                         .arg(ScramblePassword("p}w x"))
                         .toUtf8());
    // A closing brace is accepted when the value has no semicolon: s}a and p}w x go out bare,
    // while the server name is put in braces because of its semicolon.
    EXPECT_EQ(db::ConnectionString::parse(BuildSQLServerConnectionString()).toOdbc({}, "HOST"),
              "DRIVER={FreeTDS};SERVER={srv;Trusted_Connection=yes};DATABASE={OTEL};"
              "UID=s}a;PWD=p}w x;TDS_Version=7.4;ClientCharset=UTF-8");

    folder.writeFile("Database.Ini", "[SQL Server Params]\r\nServer Name=SRV\r\nLogin Name=sa\r\n");
    // The result is an empty string and not one without Initial Catalog, so callers can test for
    // missing settings.
    EXPECT_EQ(BuildSQLServerConnectionString(), ""); // no database name
}

TEST_F(ConnectionParamsTest, ServerAndDatabaseNamesOfConnectionStrings)
{
    // No string has been set yet; the fixed text stands in for the server name, as it does below
    // for a string without Data Source.
    EXPECT_EQ(ServerNameOfMainConnection(), "No Database Selected");
    sdm->DB->setConnectionString("Provider=SQLOLEDB;Initial Catalog=OTEL;Data Source=SRV\\MEROZSQL");
    EXPECT_EQ(ServerNameOfMainConnection(), "SRV\\MEROZSQL");
    EXPECT_EQ(ConnectionDatabaseName(sdm->DB), "OTEL");
    sdm->DB->setConnectionString("Provider=SQLOLEDB;Initial Catalog=OTEL");
    EXPECT_EQ(ServerNameOfMainConnection(), "No Database Selected");
    db::Connection jet("X");
    jet.setConnectionString(
        "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\Otel\\DB\\KORVANA.MDB;Persist Security Info=False");
    // A file string has no Initial Catalog, so the name is the last part of the Data Source path,
    // split at the backslash.
    EXPECT_EQ(ConnectionDatabaseName(&jet), "KORVANA.MDB");
    EXPECT_EQ(ConnectionDatabaseName(nullptr), "");
}

TEST_F(ConnectionParamsTest, TheEmbeddedDatabaseOpensWithItsSiblings)
{
    useEmbeddedDatabase();
    ReadConnectionParams();
    EXPECT_FALSE(SQLServerMode);
    ASSERT_TRUE(SetupConnectionString(*sdm->DB, DatabaseName));
    EXPECT_EQ(sdm->DB->connectionString(), "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + ProgramFolder() +
                                               "DB\\KORVANA.db;Persist Security Info=False");
    // DB must start without a string, or the query further down would reuse the one just set
    // instead of building its own. That query is in SQL Server form, with a three-part name and a
    // lock hint, and has to run on the embedded database too.
    sdm->DB->close();
    sdm->DB->setConnectionString(QString());
    sdm->DBSetup->execute("CREATE TABLE LANGCODE (KOD TEXT)");
    sdm->DBSetup->execute("INSERT INTO LANGCODE VALUES ('tr')");
    EXPECT_TRUE(QFile::exists(folder.filePath("DB/DIVEROVIVI.db")));
    // DB builds its string in its before-connect work and reaches the setup database by name.
    EXPECT_EQ(sdm->DB->query("SELECT KOD FROM DIVEROVIVI.DBO.LANGCODE WITH(NOLOCK)").rows.value(0, 0), "tr");
    // The string says DB\KORVANA.db, yet the file must land in the folder DB and not get a
    // backslash in its name.
    EXPECT_TRUE(QFile::exists(folder.filePath("DB/KORVANA.db")));
    // The first statement opens the connection, and that creates the file.
    sdm->DBAutoLog->execute("CREATE TABLE T (A INT)");
    EXPECT_TRUE(QFile::exists(folder.filePath("DB/AUTOLOG.db")));
}

TEST_F(ConnectionParamsTest, AnOldAccessFileIsReportedAndNeverOverwritten)
{
    useEmbeddedDatabase();
    // The length is given because the data starts with a zero byte; without it the array would end
    // there and be empty.
    const QByteArray jet("\0\1\0\0Standard Jet DB\0", 20);
    folder.writeFile("DB/KORVANA.db", jet);
    try {
        sdm->DB->query("SELECT 1");
        FAIL();
    } catch (const db::DbError& e) {
        const QString message = DatabaseFailureText(e);
        EXPECT_TRUE(message.contains("KORVANA.db")) << message.toStdString();
        EXPECT_TRUE(message.contains("Access")) << message.toStdString();
    }
    // Opening must fail before anything is written, so the old file keeps each of its bytes.
    EXPECT_EQ(folder.readFile("DB/KORVANA.db"), jet);
}

TEST_F(ConnectionParamsTest, ADamagedIniFileGivesTheDefaults)
{
    // The explicit length keeps the zero byte and all that follows it; 18 also takes in the zero
    // that closes the literal.
    folder.writeFile("Database.Ini", QByteArray("\xff\xfe\0garbage\n[[[\n=\n", 18));
    ReadConnectionParams();
    EXPECT_TRUE(SQLServerMode);
    EXPECT_EQ(LoginName, "SA");
    EXPECT_EQ(DatabaseName, "");
}

TEST_F(ConnectionParamsTest, AfterConnectSetsIsolationAndDateFormatOnSqlServer)
{
    db::RecordingBackend& recording = useRecordedSqlServer();
    sdm->DB->query("SELECT 1");
    sdm->DB->query("SELECT 2");
    // The two settings go out once, when the first query opens the connection, and ahead of that
    // query; the second query finds it open and sends only itself.
    EXPECT_EQ(recording.statements(), (QStringList{"SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED",
                                                   "SET DATEFORMAT mdy", "SELECT 1", "SELECT 2"}));
    EXPECT_EQ(
        sdm->DB->connectionString(),
        "Provider=SQLOLEDB;User ID=sa;Persist Security Info=False;Initial Catalog=OTEL;Data Source=SRV");
}

TEST_F(ConnectionParamsTest, APresetConnectionStringWins)
{
    useRecordedSqlServer();
    // The settings of the recorded server name OTEL, so SIRKET2 can only come from the preset
    // string.
    PresetConnectionString = "Provider=SQLOLEDB;Initial Catalog=SIRKET2;Data Source=S2";
    sdm->DB->query("SELECT 1");
    EXPECT_EQ(sdm->DB->connectionString(), PresetConnectionString);
    // The preset string names a database, but ActiveDatabaseName is not filled from it.
    EXPECT_EQ(ActiveDatabaseName, "");
}

TEST_F(ConnectionParamsTest, IntegrationConnectionNeedsTheUsersBranch)
{
    db::RecordingBackend& recording = useRecordedSqlServer();
    // DBEnt gets a recorder of its own, so its statements stay apart from those of DB, where the
    // branch row is looked up.
    sdm->DBEnt->setBackend(std::make_unique<db::RecordingBackend>(db::SqlDialect::sqlServer()));
    // Without a branch there is no row to take the string from. The user gets one message, and the
    // abort ends the opening with the connection still closed.
    EXPECT_THROW(sdm->DBEnt->open(), stop::SilentAbort);
    EXPECT_EQ(ui.messageTexts(), QStringList{"Kullanıcı Şubesi Belirlenmemiş ! Ent DB Açılamaz."});
    EXPECT_FALSE(sdm->DBEnt->isOpen());

    UserBranchId = "3";
    // This prepares the branch lookup on DB; the value in its single row becomes the connection
    // string of DBEnt.
    recording.answer("HOTELCONNSTR",
                     db::ResultSet::fromValues({"HOTELCONNSTR"}, {{"Provider=SQLOLEDB;Data Source=ENT"}}));
    sdm->DBEnt->open();
    // The branch id 3 goes into the statement as 03, which is the same number to the server.
    EXPECT_TRUE(recording.statements().contains("SELECT HOTELCONNSTR FROM SUBELER WHERE SUBEID=03"));
    EXPECT_EQ(sdm->DBEnt->connectionString(), "Provider=SQLOLEDB;Data Source=ENT");
    auto* ent = static_cast<db::RecordingBackend*>(sdm->DBEnt->backend());
    // After opening, DBEnt sends its own column additions and not the isolation and date format
    // statements that DB sends.
    EXPECT_EQ(ent->statements(),
              (QStringList{"ALTER TABLE DEPGGMUH ADD FHESAPID INT", "ALTER TABLE FATISL ADD MASMERID INT",
                           "ALTER TABLE PANDEPTGG ADD FHESAPID INT"}));
}

// The connections that exist only on SQL Server, each given a server string
// the way the program gives it.
struct ServerOnlyConnection
{
    // The refusal message is expected to start with this name, so it must match the name the
    // program uses for the connection.
    const char* Name;
    // A function and not a pointer, since this table is built before any test has created its data
    // module.
    db::Connection* (*Of)(TFSDM&);
};

// A lambda converts to the function pointer only if it returns exactly db::Connection*, which the
// DBEnt entry spells out.
const ServerOnlyConnection ServerOnlyConnections[] = {
    {"dbKORVANA", [](TFSDM& Sdm) { return Sdm.dbKORVANA; }},
    {"ADOdb", [](TFSDM& Sdm) { return Sdm.ADOdb; }},
    {"DBEnt", [](TFSDM& Sdm) -> db::Connection* { return Sdm.DBEnt; }},
};

const QString CentralServer = "Provider=SQLOLEDB;User ID=krv;Initial Catalog=KORVANA;Data Source=MERKEZ";

// dbKORVANA and ADOdb get their string as set; DBEnt looks it up in the branch row.
db::RecordingBackend& giveServerString(TFSDM& Sdm, db::Connection& Connection)
{
    UserBranchId = "3";
    // The helper is called again for each connection in a loop, so the table may exist already.
    // Emptying it first leaves one row for branch 3.
    Sdm.DB->execute("CREATE TABLE IF NOT EXISTS SUBELER (SUBEID INT, HOTELCONNSTR TEXT)");
    Sdm.DB->execute("DELETE FROM SUBELER");
    Sdm.DB->execute("INSERT INTO SUBELER VALUES (3, '" + CentralServer + "')");
    if (&Connection != Sdm.DBEnt) Connection.setConnectionString(CentralServer);
    auto backend = std::make_unique<db::RecordingBackend>(db::SqlDialect::sqlServer());
    // The pointer is taken before the move. From then on the connection owns the recorder, so the
    // returned reference holds only until the connection gets another backend.
    auto* recording = backend.get();
    Connection.setBackend(std::move(backend));
    return *recording;
}

TEST_F(ConnectionParamsTest, ServerOnlyConnectionsAreRefusedInFileModeWithoutAskingTheServer)
{
    for (const ServerOnlyConnection& each : ServerOnlyConnections) {
        SCOPED_TRACE(each.Name);
        // File mode has to be set before giveServerString, which creates the branch table through
        // DB.
        useEmbeddedDatabase();
        db::Connection& connection = *each.Of(*sdm);
        db::RecordingBackend& server = giveServerString(*sdm, connection);
        try {
            connection.open();
            FAIL() << "opened a SQL Server connection in file mode";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.kind(), db::DbErrorKind::Configuration);
            EXPECT_TRUE(e.text().startsWith(QLatin1String(each.Name) + ": program dosya modunda"))
                << e.text().toStdString();
        }
        // The count of zero shows that the refusal comes before the backend is asked, so no time
        // is spent waiting for a server.
        EXPECT_EQ(server.openCount(), 0);
        EXPECT_FALSE(connection.isOpen());
    }
}

// DBEnt on SQL Server: IntegrationConnectionNeedsTheUsersBranch.
TEST_F(ConnectionParamsTest, ServerOnlyConnectionsOpenOnSqlServerAndOnFilesInFileMode)
{
    for (db::Connection* connection : {static_cast<db::Connection*>(sdm->dbKORVANA), sdm->ADOdb}) {
        SCOPED_TRACE(connection->objectName().toStdString());
        useEmbeddedDatabase();
        db::RecordingBackend& server = giveServerString(*sdm, *connection);
        // On SQL Server the server string is asked for.
        folder.writeFile("Database.Ini", "[Database]\r\nSQL Server 2000=1\r\n");
        // giveServerString has opened DB on the embedded file; that connection and its string must
        // go now that the ini file says SQL Server.
        sdm->DB->close();
        sdm->DB->setConnectionString(QString());
        connection->open();
        EXPECT_EQ(server.openCount(), 1);
        connection->close();
        // In file mode a file connection opens as ever (a central server kept on a file).
        useEmbeddedDatabase();
        // This gives up the recorder, so the file is opened for real and the reference server must
        // not be used any more.
        connection->setBackend(nullptr);
        connection->setConnectionString(db::ConnectionString::jetFile(folder.filePath("DB/MERKEZ.db")));
        connection->open();
        EXPECT_TRUE(connection->isOpen());
        connection->close();
    }
}

TEST_F(ConnectionParamsTest, DatabaseExistenceAsksTheMasterDatabase)
{
    // There is no database name here on purpose: the check connects to master and has to work
    // before a database is chosen.
    folder.writeFile("Database.Ini", "[SQL Server Params]\r\nServer Name=SRV\r\nLogin Name=sa\r\n");
    auto backend = std::make_unique<db::RecordingBackend>(db::SqlDialect::sqlServer());
    auto* recording = backend.get();
    // The answer holds OTEL although O'TEL is asked for, so the result depends on a row coming
    // back and not on comparing names.
    recording->answer("sysdatabases", db::ResultSet::fromValues({"name"}, {{"OTEL"}}));
    sdm->ADOdb->setBackend(std::move(backend));
    EXPECT_TRUE(SQLServerDatabaseExists("O'TEL"));
    // The quote in the name is doubled, or it would end the SQL text after the O.
    EXPECT_EQ(recording->statements().last(), "SELECT * FROM master.dbo.sysdatabases WHERE name='O''TEL'");
    EXPECT_EQ(
        sdm->ADOdb->connectionString(),
        "Provider=SQLOLEDB;User ID=sa;Persist Security Info=False;Initial Catalog=master;Data Source=SRV");
    recording->failOpen(db::DbError(db::DbErrorKind::Connection, "Login failed", "28000"));
    // Closing forces the next check to open again and meet the prepared failure, which must come
    // back as false and not as an exception.
    sdm->ADOdb->close();
    EXPECT_FALSE(SQLServerDatabaseExists("OTEL"));
}

} // namespace

namespace {

TEST(ConnectionStringEditorTest, EditsThePartsAndNeverShowsThePassword)
{
    TConnectionStringEditor editor("Provider=SQLOLEDB;User ID=sa;Password=\"p;w\";Persist Security "
                                   "Info=True;Initial Catalog=OTEL;Data Source=SRV");
    auto* password = editor.findChild<QLineEdit*>("ePassword");
    ASSERT_TRUE(password);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(editor.findChild<QLineEdit*>("eServer")->text(), "SRV");
    editor.findChild<QLineEdit*>("eDatabase")->setText("OTEL2");
    // Only the edited database name changes; the order of the parts and the quotes around p;w
    // stay.
    EXPECT_EQ(editor.ConnectionString(), "Provider=SQLOLEDB;User ID=sa;Password=\"p;w\";Persist Security "
                                         "Info=True;Initial Catalog=OTEL2;Data Source=SRV");
    editor.findChild<QComboBox*>("cbProvider")->setCurrentIndex(1);
    editor.findChild<QLineEdit*>("eServer")->setText("/p/DB/KORVANA.db");
    // For a file the user, password and catalog drop out of the string, although their fields were
    // filled before the provider changed.
    EXPECT_EQ(editor.ConnectionString(),
              "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/p/DB/KORVANA.db;Persist Security Info=False");
    EXPECT_FALSE(password->isEnabled());
}

} // namespace
