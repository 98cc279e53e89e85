/*
 * Runs the same schema code against a real embedded SQLite database in the fixture's folder and
 * inspects the resulting tables, views, counters and guards. startUp performs the schema steps of
 * a program start; most tests call it first, then damage or extend the schema and run one step
 * again. Company tables live on DB and setup tables on DBSetup. Repeated starts are judged by the
 * statements sent, which must be SELECTs only, and failures by the stop they raise, the message
 * shown and the guard left at zero.
 */
#include "DataModuleFixture.h"

#include "core/data/Config.h"
#include "core/data/DDSetCounter.h"
#include "core/login/CompanyDatabase.h"
#include "core/schema/DMSetupTablo.h"
#include "core/schema/DatabaseCreation.h"
#include "core/schema/FrameworkTables.h"
#include "core/schema/VersionedObjects.h"
#include "core/settings/ConfigCache.h"
#include "core/state/ProgramGlobals.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/sql/DdlBuilder.h"
#include "platform/stop/SilentAbort.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// USER and TABLE are reserved words, hence the brackets and the aliases KULLANICI and TABLOADI.
// WITH(NOLOCK) is SQL Server syntax that SQLite does not know, so the body also exercises the
// translation between the two.
const QString LogViewBody =
    QStringLiteral(" SELECT LOGID,TARIH,SAAT,[USER] AS KULLANICI,ISLEM,[TABLE] AS TABLOADI,"
                   "ICERIK1,KAYITNO,DEGISIKLIK FROM [LOG] WITH(NOLOCK) ");

// Statement texts sent on a connection, for "nothing changed" checks.
class StatementRecorder
{
public:
    void attach(db::Connection& connection)
    {
        connection.setWillExecute([this](db::Connection&, const QString& sql) { statements.append(sql); });
    }
    QStringList changes() const
    {
        QStringList found;
        for (const QString& sql : statements) {
            const QString word = sql.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
            if (word != QLatin1String("SELECT")) found.append(sql);
        }
        return found;
    }
    QStringList statements;
};

// Gives each test an embedded database and the steps of a program start. Tests that need a
// finished schema call startUp themselves, because others must meet the database before it is
// built.
class EmbeddedSchemaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        f.useEmbeddedDatabase();
        KeepParametersInMemory = true;
    }

    // Reads the first cell of the first row, so the query must return a row. COUNT(*) does so even
    // on an empty table, while a plain SELECT needs a match.
    int count(db::Connection& connection, const QString& sql)
    {
        return connection.query(sql).rows[0][0].toInt();
    }
    QString guard(const QString& key)
    {
        // The default "0" makes a guard that was never written look the same as one written as
        // zero.
        return ReadConfig(QStringLiteral("Guncelleme"), key, QStringLiteral("0"));
    }

    // Runs the steps in a fixed order: the view over LOG comes after the embedded schema. With
    // reportStops on, an exception on the way also adds the messages shown so far to the test's
    // failure.
    void startUp(bool reportStops = true)
    {
        struct Dump
        {
            DataModuleFixture& f;
            bool report;
            ~Dump()
            {
                // The destructor also runs on a normal return; uncaught_exceptions() is above zero
                // only while an exception is unwinding, so a successful start reports nothing.
                if (report && std::uncaught_exceptions())
                    ADD_FAILURE() << f.ui.messageTexts().join("|").toStdString();
            }
        } dump{f, reportStops};
        EnsureEmbeddedSchema();
        CreateVersionedView(QStringLiteral("3"), QStringLiteral("LOGLISTESI"), LogViewBody);
        EnsureAccessTables();
        EnsureLanguageTables();
        EnsureMenuTables();
    }

    // The statements other than SELECT that one more start sends.
    QStringList changesOfAnotherStart()
    {
        StatementRecorder recorder;
        recorder.attach(*f.sdm->DB);
        recorder.attach(*f.sdm->DBSetup);
        // Makes the guards come from the database again, as in a new process, and not from values
        // cached by the previous start.
        ClearConfigCache();
        startUp();
        return recorder.changes();
    }

    // For starts that are expected to fail. Only SilentAbort is swallowed; another exception still
    // fails the test.
    void startUpIgnoringStops()
    {
        try {
            startUp(false);
        } catch (const stop::SilentAbort&) {
        }
    }

    DataModuleFixture f;
};

TEST_F(EmbeddedSchemaTest, AnEmptyFolderBecomesACompleteSchemaAndASecondStartChangesNothing)
{
    startUp();
    for (auto [set, connection] : {std::pair{TFrameworkTableSet::Std, f.sdm->DB},
                                   std::pair{TFrameworkTableSet::Setup, f.sdm->DBSetup}})
        for (const db::TableDefinition& table : FrameworkTables(set)) {
            // A missing table ends the test here, as its column checks would only repeat the same
            // failure.
            ASSERT_TRUE(TableExists(table.name, connection)) << table.name.toStdString();
            for (const db::ColumnDefinition& column : table.columns)
                EXPECT_TRUE(ColumnExists(table.name, column.name, connection))
                    << table.name.toStdString() << "." << column.name.toStdString();
        }
    EXPECT_TRUE(IsView(QStringLiteral("LOGLISTESI")));
    EXPECT_EQ(guard(QStringLiteral("LOGLISTESI 3 Olusturuldu")), "1");
    EXPECT_EQ(count(*f.sdm->DBSetup, "SELECT COUNT(*) FROM LANGCODE"), 10);
    // integer keys got their counters: an empty table starts at 1, so 2 is next
    EXPECT_EQ(count(*f.sdm->DB, "SELECT SIRANO FROM SAYACLAR WHERE TABLENAME='SUBELER'"), 2);
    EXPECT_EQ(count(*f.sdm->DBSetup, "SELECT COUNT(*) FROM SAYACLAR"), 0); // no integer keys there

    // the view reads the audit table, the setup tables are reachable from DB
    f.sdm->DB->execute(
        "INSERT INTO LOG (TARIH,SAAT,[USER],ISLEM,[TABLE]) VALUES ('2024-03-14','10:00','U','SIL','T')");
    // The view is queried by its aliases, so this fails if the renamed columns were lost in
    // translation.
    EXPECT_EQ(count(*f.sdm->DB, "SELECT COUNT(*) FROM LOGLISTESI WHERE KULLANICI='U' AND TABLOADI='T'"), 1);
    // The database..table form of SQL Server has to work on the company connection for a table
    // that lives in the setup database.
    EXPECT_EQ(count(*f.sdm->DB, "SELECT COUNT(*) FROM DIVEROVIVI..LANGCODE"), 10);

    const QStringList changes = changesOfAnotherStart();
    EXPECT_EQ(changes, QStringList()) << changes.join("\n").toStdString();
}

TEST_F(EmbeddedSchemaTest, TheNextRunOnACompleteSchemaChangesNothing)
{
    startUp();
    // A new data module: its connections open with the first statement, as in the next run.
    f.sdm.reset();
    f.sdm = std::make_unique<TFSDM>();
    const QStringList changes = changesOfAnotherStart();
    EXPECT_EQ(changes, QStringList()) << changes.join("\n").toStdString();
}

// Another program on the same company file drops what the schema needs: the
// next schema step of this run sees the file as it is now and adds it back.
TEST_F(EmbeddedSchemaTest, ASecondStepInTheRunSeesWhatAnotherConnectionDropped)
{
    startUp();
    // A second connection to the same file changes the schema without the first one taking part,
    // so anything the first remembers about its tables is now out of date.
    db::Connection other("OTHER");
    other.setConnectionString(f.sdm->DB->connectionString());
    other.execute("ALTER TABLE OTEL DROP COLUMN HOTELID");
    other.execute("ALTER TABLE [USER] DROP COLUMN FIRMA");
    other.execute("DROP TABLE FORMDETAY");
    EnsureEmbeddedSchema();
    // Reads the columns through the other connection, so the check does not rest on what the
    // schema code's own connection remembers. A missing table gives no rows, hence an empty list
    // and a failed check.
    const auto columnsOf = [&other](const char* table) {
        QStringList names;
        for (const auto row :
             other.query(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(QLatin1String(table)))
                 .rows)
            names << row[0].toString().toUpper();
        return names;
    };
    EXPECT_TRUE(columnsOf("OTEL").contains("HOTELID"));
    EXPECT_TRUE(columnsOf("USER").contains("FIRMA"));
    EXPECT_TRUE(columnsOf("FORMDETAY").contains("FORMDETAYID"));
    other.close();
}

TEST_F(EmbeddedSchemaTest, ACounterRestartsFromTheLargestIdWhenItsDefinitionRuns)
{
    startUp();
    f.sdm->DB->execute("INSERT INTO DEPO (DEPOID,DEPOADI) VALUES (12,'A'),(57,'B')");
    BuildTableFromDataSet(*FindFrameworkTable(TFrameworkTableSet::Std, "DEPO"), f.sdm->DB);
    // The largest id is 57. Running the definition uses up 58 and stores 59 as the next number,
    // just as an empty table uses 1 and stores 2.
    EXPECT_EQ(count(*f.sdm->DB, "SELECT SIRANO FROM SAYACLAR WHERE TABLENAME='DEPO'"), 59);
    EXPECT_EQ(SayacBul(*f.sdm->DB, "DEPO", "DEPOID"), 59);
    // With no counter row for the name, the first call returns 1 and leaves 2 stored for the next.
    EXPECT_EQ(SayacBul(*f.sdm->DB, "YOKTABLO", "ID"), 1);
    EXPECT_EQ(count(*f.sdm->DB, "SELECT SIRANO FROM SAYACLAR WHERE TABLENAME='YOKTABLO'"), 2);
}

TEST_F(EmbeddedSchemaTest, AnAddedDefinitionColumnReachesAnExistingTable)
{
    startUp();
    // A copy, so the column appended below does not change the shared framework definition.
    db::TableDefinition otel = *FindFrameworkTable(TFrameworkTableSet::Std, "OTEL");
    f.sdm->DB->execute("DROP TABLE OTEL");
    EnsureAccessTables(); // the reduced start-up table
    // Shows that the reduced table really lacks a column of the full definition; otherwise the
    // later check would pass without anything being added.
    EXPECT_FALSE(ColumnExists("OTEL", "BEACHRESORT"));
    f.sdm->DB->execute("INSERT INTO OTEL (OTEL,ODASAYI) VALUES ('MEROZDEMO',100)");
    otel.columns.append(db::ColumnDefinition{"YENIALAN", db::ColumnType::String, 40, true, ""});
    BuildTableFromDataSet(otel);
    EXPECT_TRUE(ColumnExists("OTEL", "BEACHRESORT"));
    EXPECT_TRUE(ColumnExists("OTEL", "YENIALAN"));
    // The row survives the added columns, and the name is found in another letter case, so text
    // comparison in this table ignores case.
    EXPECT_EQ(count(*f.sdm->DB, "SELECT ODASAYI FROM OTEL WHERE OTEL='merozdemo'"), 100);
}

TEST_F(EmbeddedSchemaTest, CreateTableFromDataSetAddsTheFieldsTheTableLacks)
{
    startUp();
    db::TableDefinition user = *FindFrameworkTable(TFrameworkTableSet::Std, "USER");
    user.columns.append(db::ColumnDefinition{"MASRAFMERKEZLERI", db::ColumnType::String, 500, true, ""});
    user.columns.append(db::ColumnDefinition{"ESIFRESI", db::ColumnType::String, 50, true, ""});
    CreateTableFromDataSet(user);
    EXPECT_TRUE(ColumnExists("USER", "MASRAFMERKEZLERI"));
    EXPECT_TRUE(ColumnExists("USER", "ESIFRESI"));
    // The second call finds each column present and must pass without an error.
    CreateTableFromDataSet(user); // nothing left to add
}

TEST_F(EmbeddedSchemaTest, ANewCompanyDatabaseGetsEveryTableAndIsRecorded)
{
    startUp();
    f.ui.answerNo(); // not the database opened at start
    ASSERT_TRUE(DMDatabaseYarat("YENI_SIRKET", "1", "1"));
    db::Connection company("COMPANY");
    // Opens the new file directly, so the tables are looked for in the new database and not in the
    // one the program is using.
    company.setConnectionString(db::ConnectionString::jetFile(f.folder.filePath("DB/YENI_SIRKET.db")));
    for (const db::TableDefinition& table : FrameworkTables(TFrameworkTableSet::Std))
        EXPECT_TRUE(TableExists(table.name, &company)) << table.name.toStdString();
    EXPECT_EQ(count(*f.sdm->DBSetup, "SELECT COUNT(*) FROM SIRKETLER WHERE SIRKETADI='YENI_SIRKET'"), 1);
    EXPECT_TRUE(f.sdm->DatabaseGenelBakimYapilmali);
    EXPECT_TRUE(f.ini().contains("DB\\KORVANA.db"));
    // The new database must not remain selected once the creation is over.
    EXPECT_TRUE(SelectedDatabaseName.isEmpty());

    // Repeating the name is refused with a stop, not answered with false.
    EXPECT_THROW(DMDatabaseYarat("YENI_SIRKET", "1", "1"), stop::SilentAbort);
    EXPECT_EQ(f.ui.messageTexts().last(), "Bu veritabanı zaten mevcut!");
}

TEST_F(EmbeddedSchemaTest, ANewCompanyDatabaseIsRefusedInAnotherLetterCase)
{
    startUp();
    f.ui.answerNo();
    ASSERT_TRUE(DMDatabaseYarat("Şirket_ğüİı", "1", "1"));
    // Turkish pairs i with İ and ı with I, so "Şirket_ğüİı" becomes "ŞİRKET_ĞÜİI" in capitals and
    // the first two names are the same database. The third is the database the run itself uses.
    for (const char* name : {"şirket_ğüiı", "ŞİRKET_ĞÜİI", "korvana"}) {
        EXPECT_THROW(DMDatabaseYarat(QString::fromUtf8(name), "1", "1"), stop::SilentAbort) << name;
        EXPECT_EQ(f.ui.messageTexts().last(), "Bu veritabanı zaten mevcut!");
    }
    // Only the new company is recorded, so "korvana" was refused without having a row here.
    EXPECT_EQ(count(*f.sdm->DBSetup, "SELECT COUNT(*) FROM SIRKETLER"), 1);
}

TEST_F(EmbeddedSchemaTest, ANewCompanyDatabaseThatFailsLeavesTheRunOnItsDatabase)
{
    startUp();
    // A marker row: finding it again below proves that DB still points at the original file.
    f.sdm->DB->execute("INSERT INTO PTARIH (TARIH) VALUES ('2026-12-17')");
    // Makes SQLite reject the insert of the company record, so the creation fails although the
    // name itself is acceptable.
    f.sdm->DBSetup->execute(
        "CREATE TRIGGER REFUSE BEFORE INSERT ON SIRKETLER BEGIN SELECT RAISE(ABORT, 'dolu'); END");
    EXPECT_ANY_THROW(DMDatabaseYarat("YARIM", "1", "1"));
    EXPECT_TRUE(SelectedDatabaseName.isEmpty());
    EXPECT_EQ(count(*f.sdm->DB, "SELECT COUNT(*) FROM PTARIH WHERE TARIH='2026-12-17'"), 1);
}

TEST_F(EmbeddedSchemaTest, ATableNameThatIsAViewIsSkipped)
{
    startUp();
    // The table is replaced by a view of the same name. Creating the module's tables must then
    // leave the view alone and show no message.
    f.sdm->DB->execute("DROP TABLE TAKVIM");
    f.sdm->DB->execute("CREATE VIEW TAKVIM AS SELECT TARIH FROM PTARIH");
    CreateDataModuleTables(TSchemaModule::TFDMSTDTABLO);
    EXPECT_TRUE(IsView("TAKVIM"));
    EXPECT_FALSE(TableExists("TAKVIM"));
    EXPECT_TRUE(f.ui.messageTexts().isEmpty()) << f.ui.messageTexts().join("|").toStdString();
}

TEST_F(EmbeddedSchemaTest, AFailingStepLeavesItsGuardAtZeroInBothModes)
{
    startUp();
    const QString key = QStringLiteral("BOZUKVIEW 1 Olusturuldu");
    // The body is not valid SQL, so the creation fails. By default the call returns without a
    // stop, and the guard is the only trace of the failure.
    CreateVersionedView("1", "BOZUKVIEW", " SELECT FROM WHERE ");
    EXPECT_EQ(guard(key), "0");
    EXPECT_FALSE(IsView("BOZUKVIEW"));

    // reported: the error dialog stops the step
    WriteComputerConfig("Database Islemleri", "Teknik Hata Mesajlarini Uyar", "1");
    EXPECT_THROW(CreateVersionedView("1", "BOZUKVIEW", " SELECT FROM WHERE "), stop::SilentAbort);
    EXPECT_EQ(guard(key), "0");
    EXPECT_FALSE(f.ui.messageTexts().isEmpty());

    // the next start succeeds once the body is right
    WriteComputerConfig("Database Islemleri", "Teknik Hata Mesajlarini Uyar", "0");
    CreateVersionedView("1", "BOZUKVIEW", " SELECT 1 AS A ");
    EXPECT_EQ(guard(key), "1");
    EXPECT_TRUE(IsView("BOZUKVIEW"));

    AddColumnIfMissing("USER", "YENIKOLON", "NOT A TYPE (");
    // Added columns keep their guards in a section of their own, so the guard() helper cannot read
    // them.
    EXPECT_EQ(ReadConfig("Guncelleme YeniAlanlar", "USER YENIKOLON Eklendi", "0"), "0");
    AddColumnIfMissing("USER", "YENIKOLON", "NVARCHAR(10)");
    EXPECT_TRUE(ColumnExists("USER", "YENIKOLON"));
    EXPECT_EQ(ReadConfig("Guncelleme YeniAlanlar", "USER YENIKOLON Eklendi", "0"), "1");
}

TEST_F(EmbeddedSchemaTest, AColumnIsLookedUpInItsOwnTable)
{
    startUp();
    // KILITTARIHI exists in SUBELER, not in DEPO
    AddColumnIfMissing("DEPO", "KILITTARIHI", "DATETIME");
    // A lookup by column name alone would find the one in SUBELER and skip the ALTER TABLE.
    EXPECT_TRUE(ColumnExists("DEPO", "KILITTARIHI"));
    EXPECT_FALSE(ColumnExists("DEPO", "SUBEKODU"));
}

TEST_F(EmbeddedSchemaTest, AnUnwritableDatabaseStopsWithItsErrorAndALaterStartFinishes)
{
    f.sdm->DB->execute("SELECT 1"); // creates the files
    // The connection is closed so that the next statement opens the file again and meets the
    // changed permissions.
    f.sdm->DB->close();
    const QString file = f.folder.filePath("DB/KORVANA.db");
    // Read-only for an ordinary user; for root (who ignores permissions) a
    // folder where the write-ahead log must go makes every write fail.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup);
    // SQLite keeps its write-ahead log under the database name plus "-wal". An existing file there
    // must go before a folder can take the name.
    QFile::remove(file + "-wal");
    QFile::remove(file + "-shm");
    QDir().mkpath(file + "-wal");
    startUpIgnoringStops();
    ASSERT_FALSE(f.ui.messageTexts().isEmpty());
    EXPECT_TRUE(f.ui.messageTexts().last().contains("KORVANA.db"))
        << f.ui.messageTexts().last().toStdString();
    // Closed before the folder is removed, so the next start opens the file in its repaired state.
    f.sdm->DB->close();
    QDir().rmdir(file + "-wal");
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    // Otherwise messages of the failed start would mix into what startUp reports if it stops.
    f.ui.clearRecord();
    startUp();
    EXPECT_TRUE(TableExists("CONFIG"));
    EXPECT_TRUE(IsView("LOGLISTESI"));
}

TEST_F(EmbeddedSchemaTest, ALockedDatabaseStopsWithItsErrorAndALaterStartFinishes)
{
    f.sdm->DB->execute("SELECT 1");
    db::Connection other("OTHER");
    other.setConnectionString(f.sdm->DB->connectionString());
    // BEGIN IMMEDIATE takes SQLite's write lock at once and holds it until the ROLLBACK, so the
    // schema step cannot write in between.
    other.execute("BEGIN IMMEDIATE");
    EXPECT_THROW(EnsureEmbeddedSchema(), stop::SilentAbort);
    ASSERT_FALSE(f.ui.messageTexts().isEmpty());
    EXPECT_TRUE(f.ui.messageTexts().last().contains("KORVANA.db"))
        << f.ui.messageTexts().last().toStdString();
    other.execute("ROLLBACK");
    // The stopped attempt must leave nothing behind that keeps a normal start from completing the
    // schema.
    startUp();
    EXPECT_TRUE(TableExists("CONFIG"));
}

} // namespace
