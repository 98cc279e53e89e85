/*
 * Checks the SQL Server statements of the schema code without a server. A recording backend stands
 * behind the data module's connection: tests register answers or failures for statement fragments,
 * run a schema step, then search the recorded statements. Steps that run once keep a guard value
 * in the configuration, so a test of the second run clears the config cache and answers the
 * guard's lookup with "1". Statement texts are compared to the character, line ends and double
 * spaces included.
 */
#include "DataModuleFixture.h"

#include "core/login/CompanyDatabase.h"
#include "core/logs/SQLMonitor.h"
#include "core/schema/DMSetupTablo.h"
#include "core/schema/DatabaseCreation.h"
#include "core/schema/VersionedObjects.h"
#include "core/settings/ConfigCache.h"
#include "core/state/ProgramGlobals.h"
#include "core/windows/FormClasses.h"
#include "platform/db/DbError.h"
#include "platform/stop/SilentAbort.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using db::ColumnDefinition;
using db::ColumnType;

// Passed to CreateVersionedView and also compared with the start of the recorded CREATE VIEW, so
// both sides use the same text.
const QString LogViewBody =
    QStringLiteral(" SELECT LOGID,TARIH,SAAT,[USER] AS KULLANICI,ISLEM,[TABLE] AS TABLOADI,"
                   "ICERIK1,KAYITNO,DEGISIKLIK FROM [LOG] WITH(NOLOCK) ");

// Gives columns without rows, as a SELECT on an empty table does; schema code that compares
// columns needs no more than the names, types and sizes.
db::ResultSet columnsOf(const QList<db::ColumnInfo>& columns)
{
    db::ResultSet result;
    result.columns = columns;
    return result;
}

db::ResultSet oneValue(const QString& name, const QVariant& value)
{
    return db::ResultSet::fromValues({name}, {{value}});
}

// Builds a configuration row. The section and key are fillers here, because the answer is chosen
// by the fragment it is registered for and not by its contents.
db::ResultSet configValue(const QString& value)
{
    return db::ResultSet::fromValues({"SECTIONSTR", "KEYNAME", "VALUESTR"}, {{"s", "k", value}});
}

// Holds a data module on the recording backend, plus searches over what was sent. The searches
// read the list afresh on each call, so they see only statements since the last clearStatements().
class SchemaSqlServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KeepParametersInMemory = true;
        // The cache outlives a test; a guard left in it could make the next test skip the step it
        // wants to see.
        ClearConfigCache();
        recording = &f.useRecordedSqlServer();
        // The user name ends up in the "Created by" trailer that the tests compare.
        f.sdm->User = QStringLiteral("KULLANICI");
    }
    void TearDown() override
    {
        SQLMonitorActive = false;
        // A test may set a widget of its own stack as the main form, and that widget is gone by
        // now.
        SetApplicationMainForm(nullptr);
    }

    QStringList statements() const { return recording->statements(); }
    bool sent(const QString& text) const { return statements().contains(text); }
    bool sentContaining(const QString& fragment) const
    {
        for (const QString& sql : statements())
            if (sql.contains(fragment)) return true;
        return false;
    }
    // Returns the first match in sending order, or an empty string when there is none, so callers
    // assert that it is not empty before they look inside.
    QString sentStartingWith(const QString& start) const
    {
        for (const QString& sql : statements())
            if (sql.startsWith(start)) return sql;
        return {};
    }

    DataModuleFixture f;
    // Set in SetUp from the reference that f hands out; it is not owned here.
    db::RecordingBackend* recording = nullptr;
};

TEST_F(SchemaSqlServerTest, AVersionedViewIsCreatedOnceAndTheSecondRunOnlyWarns)
{
    CreateVersionedView("3", "LOGLISTESI", LogViewBody);
    EXPECT_TRUE(
        sent("IF  EXISTS (SELECT * FROM sys.views WHERE object_id = OBJECT_ID(N'LOGLISTESI')) \r DROP VIEW "
             "LOGLISTESI"));
    const QString create = sentStartingWith(" CREATE VIEW LOGLISTESI AS \r\n");
    ASSERT_FALSE(create.isEmpty());
    // The trailer carries the creation time, which differs on each run, so the statement is
    // compared at its start and its end but not as a whole.
    EXPECT_TRUE(create.startsWith(" CREATE VIEW LOGLISTESI AS \r\n" + LogViewBody +
                                  "\r\n\r\n/* Ver No:3  Created by "
                                  "KULLANICI at "))
        << create.toStdString();
    EXPECT_TRUE(create.endsWith(" */"));
    // The guard key is the view name, the version and "Olusturuldu". A higher version therefore
    // gives a new key, and the view is created again.
    EXPECT_TRUE(sentContaining("'LOGLISTESI 3 Olusturuldu','1'"));

    QWidget main;
    // The layout makes this editor a child of the window, which deletes it.
    auto* memo = new QPlainTextEdit;
    memo->setObjectName("mmoSQL");
    (new QVBoxLayout(&main))->addWidget(memo);
    main.show();
    SetApplicationMainForm(&main);
    SQLMonitorActive = true;
    // Without this the second run could use the guard value cached by the first one instead of the
    // answer registered below.
    ClearConfigCache();
    recording->answer("KEYNAME='LOGLISTESI 3 Olusturuldu'", configValue("1"));
    // Drops the statements of the first run, which would otherwise satisfy or break the searches
    // that follow.
    recording->clearStatements();
    CreateVersionedView("3", "LOGLISTESI", LogViewBody);
    EXPECT_FALSE(sentContaining("VIEW LOGLISTESI"));
    EXPECT_TRUE(memo->toPlainText().contains("***********************         UYARI :\n"
                                             "Guncelleme -> \"LOGLISTESI 3 Olusturuldu\" Parametresi = \"1\" "
                                             "olduğu için işlem yapılmadı..."))
        << memo->toPlainText().toStdString();
}

TEST_F(SchemaSqlServerTest, AFailedCreationInQuietModeLeavesTheGuardUnset)
{
    // The drop goes through, the create fails and the call still returns normally. Since the guard
    // is not written, a later start tries the creation again.
    recording->fail(" CREATE FUNCTION ENGCAPITAL", db::DbError(db::DbErrorKind::Other, "Incorrect syntax"));
    CreateVersionedFunction("1", "ENGCAPITAL", "(@VERI NVARCHAR(1000)) RETURNS NVARCHAR(1000) AS BEGIN END");
    EXPECT_TRUE(
        sent(" IF (SELECT COUNT(*) FROM SYSOBJECTS WHERE name='ENGCAPITAL')=1 \r DROP FUNCTION ENGCAPITAL"));
    EXPECT_TRUE(sentContaining(" CREATE FUNCTION ENGCAPITAL  \r\n(@VERI"));
    EXPECT_FALSE(sentContaining("'ENGCAPITAL 1 Olusturuldu','1'"));
}

TEST_F(SchemaSqlServerTest, TheCounterProcedureIsGuardedPerConnection)
{
    CreateSpreadId2(f.sdm->DB);
    EXPECT_TRUE(sent(" DROP PROCEDURE [dbo].[SPREADID2]"));
    const QString create = sentStartingWith(" CREATE  PROCEDURE [dbo].[SPREADID2]  \r\n@TNAME nvarchar(255)");
    ASSERT_FALSE(create.isEmpty());
    // "DB" follows the version in both this trailer and the guard key, so the guard belongs to one
    // connection and not to the procedure name alone.
    EXPECT_TRUE(create.contains("/* Ver No:2 DB Created by KULLANICI at ")) << create.toStdString();
    // T-SQL takes no parameter in place of a column name, so the name goes into built SQL text,
    // and QUOTENAME brackets it as an identifier.
    EXPECT_TRUE(create.contains("QUOTENAME(@FIELDNAME)"));
    EXPECT_TRUE(sentContaining("'SPREADID2 2 DB Olusturuldu','1'"));
}

TEST_F(SchemaSqlServerTest, ATenCharacterTextKeyBecomesTheKeyAndMissingColumnsAreAdded)
{
    // The table is reported with KODU alone, so ADI and NOTU count as missing and each gets its
    // own ALTER TABLE.
    recording->answer("SELECT TOP 1 * FROM [KODLAR]", columnsOf({{"KODU", db::FieldKind::String, 10}}));
    const db::TableDefinition table{"KODLAR",
                                    {ColumnDefinition{"KODU", ColumnType::String, 10, false, "", true},
                                     ColumnDefinition{"ADI", ColumnType::String, 50, true, ""},
                                     ColumnDefinition{"NOTU", ColumnType::Memo, 0, true, ""}}};
    BuildTableFromDataSet(table);
    // The order matters: the table is created with its key column only, then gets the primary key,
    // then its columns are read, and the rest are added one by one. An existing table with fewer
    // columns goes through the same steps.
    const QStringList expected{
        "if not exists (select * from sysobjects where id = object_id(N'[dbo].[KODLAR]') and "
        "OBJECTPROPERTY(id, N'IsUserTable') = 1)\r\n CREATE TABLE [dbo].[KODLAR] (KODU NVARCHAR(10) NOT NULL "
        ") ON "
        "[PRIMARY] ",
        "IF NOT EXISTS (SELECT name FROM sys.indexes WHERE name = N'PK_KODLAR' AND object_id = "
        "object_id(N'[dbo].[KODLAR]'))\r\n ALTER TABLE [dbo].[KODLAR] WITH NOCHECK ADD CONSTRAINT "
        "[PK_KODLAR] "
        "PRIMARY KEY CLUSTERED ([KODU]) ON [PRIMARY], CONSTRAINT [IX_KODLAR] UNIQUE NONCLUSTERED ([KODU]) ON "
        "[PRIMARY]",
        "SELECT TOP 1 * FROM [KODLAR]",
        "ALTER TABLE [KODLAR] ADD  [ADI] NVarChar (50)",
        "ALTER TABLE [KODLAR] ADD  [NOTU] NText",
    };
    // Configuration reads and writes and SET statements are left out, so that the comparison
    // covers the schema statements alone.
    QStringList schema;
    for (const QString& sql : statements())
        if (!sql.contains("CONFIG") && !sql.startsWith("SET ")) schema << sql;
    EXPECT_EQ(schema, expected);
    EXPECT_FALSE(sentContaining("SAYACLAR")); // a text key has no counter
}

TEST_F(SchemaSqlServerTest, AnIntegerKeyRestartsItsCounterAndNarrowTextIsWidened)
{
    // ADI is reported with 20 characters while the definition asks for 40, which calls for
    // widening; DEPOID already fits.
    recording->answer("SELECT TOP 1 * FROM [DEPO2]",
                      columnsOf({{"DEPOID", db::FieldKind::Integer}, {"ADI", db::FieldKind::String, 20}}));
    // The type name answered here and the length 40 from the definition make up the nvarchar(40)
    // of the expected ALTER COLUMN.
    recording->answer("INFORMATION_SCHEMA.COLUMNS", oneValue("DATA_TYPE", "nvarchar"));
    recording->answer("EXEC SPREADID2", oneValue("ID", 58));
    BuildTableFromDataSet(
        db::TableDefinition{"DEPO2",
                            {ColumnDefinition{"DEPOID", ColumnType::Integer, 0, false, "", true},
                             ColumnDefinition{"ADI", ColumnType::String, 40, true, ""}}});
    EXPECT_TRUE(sentContaining("CREATE TABLE [dbo].[DEPO2] (DEPOID INT NOT NULL ) ON [PRIMARY] "));
    // The old counter row is removed as part of the restart, so that numbering follows the ids in
    // the table and not a stale value.
    EXPECT_TRUE(sent("DELETE FROM SAYACLAR WHERE [TABLENAME]='DEPO2'"));
    EXPECT_TRUE(sent("DECLARE @ID INT\rEXEC SPREADID2 'DEPO2','DEPOID', @ID OUTPUT\rSELECT @ID"));
    EXPECT_TRUE(sent("SELECT DATA_TYPE FROM INFORMATION_SCHEMA.COLUMNS IC WHERE TABLE_NAME = 'DEPO2' AND "
                     "COLUMN_NAME = 'ADI'"));
    EXPECT_TRUE(sent("ALTER TABLE [DEPO2] ALTER COLUMN [ADI] nvarchar(40) "));
}

TEST_F(SchemaSqlServerTest, AddColumnIfMissingRunsOnceAndOnlyForItsOwnTable)
{
    const QString lookup =
        "SELECT C.name FROM syscolumns C INNER JOIN sysobjects O ON C.id = O.id WHERE O.name = "
        "'USER' AND C.name = 'DEPARTID'";
    // The first lookup finds no column and later ones find it, as they would after a successful
    // ALTER TABLE.
    recording->answer(lookup, db::ResultSet(), true); // missing at first
    recording->answer(lookup, oneValue("name", "DEPARTID"));
    AddColumnIfMissing("USER", "DEPARTID", "INT");
    EXPECT_TRUE(sent(lookup));
    EXPECT_TRUE(sent("ALTER TABLE [USER] ADD [DEPARTID] INT"));
    EXPECT_TRUE(sentContaining("'USER DEPARTID Eklendi','1'"));

    // From here the guard is read from the recorded answer "1", and neither the column lookup nor
    // the ALTER may be sent.
    ClearConfigCache();
    recording->clearStatements();
    recording->answer("KEYNAME='USER MUHONAY Eklendi'", configValue("1"));
    AddColumnIfMissing("USER", "MUHONAY", "INT");
    EXPECT_FALSE(sentContaining("syscolumns"));
    EXPECT_FALSE(sentContaining("ALTER TABLE"));
}

TEST_F(SchemaSqlServerTest, ANewDatabaseNameIsOnlyLettersDigitsAndUnderscore)
{
    // Each name holds a character with a meaning in SQL or in a path, such as a bracket, a quote
    // or a slash. It must be refused before a CREATE DATABASE is sent.
    for (const char* name : {"../ETC", "A]B", "OTEL; DROP", "X Y", "A'B"}) {
        EXPECT_THROW(DMDatabaseYarat(name, "null", "1"), stop::SilentAbort) << name;
        ASSERT_FALSE(f.ui.messageTexts().isEmpty());
        EXPECT_TRUE(f.ui.messageTexts().last().contains("harf, rakam"))
            << f.ui.messageTexts().last().toStdString();
    }
    EXPECT_FALSE(sentContaining("CREATE DATABASE"));
    EXPECT_TRUE(IsValidDatabaseName("OTEL_2024"));
    // Letters outside ASCII count as letters too.
    EXPECT_TRUE(IsValidDatabaseName("ŞİRKET1"));
    EXPECT_FALSE(IsValidDatabaseName(""));
    EXPECT_TRUE(IsValidDatabaseName(QString(50, u'A')));
    EXPECT_FALSE(IsValidDatabaseName(QString(51, u'A'))); // SIRKETADI holds 50

    // An empty name leads to an input question; cancelling it returns false, unlike a bad name,
    // which throws.
    f.ui.cancelInput();
    EXPECT_FALSE(DMDatabaseYarat("", "null", "1"));
}

TEST_F(SchemaSqlServerTest, AMissingLanguageTableStopsWithTheMaintenanceMessage)
{
    // Zero stands for "no such table". The step then stops with a message.
    recording->answer("object_id(N'DIVEROVIVI.DBO.LANGCODE')", oneValue("X", 0));
    EXPECT_THROW(EnsureLanguageTables(), stop::SilentAbort);
    ASSERT_FALSE(f.ui.messageTexts().isEmpty());
    EXPECT_EQ(f.ui.messageTexts().last(), "Tablo bulunamadı önce genel bakımı çalıştırınız.");
}

TEST_F(SchemaSqlServerTest, EnsureAccessTablesCreatesTheReducedTablesWithTheirKeys)
{
    EnsureAccessTables();
    EXPECT_TRUE(sentContaining(
        " CREATE TABLE [dbo].[ERISIM] ([ERISIMID] [int] IDENTITY(1,1) NOT NULL, [USERID] [int] "
        "NULL, [SUBEID] [int] NULL, [TARIH] [datetime] NULL, [SAAT] [datetime] NULL, [STATU] "
        "[nvarchar](1) NULL) ON [PRIMARY]"));
    EXPECT_TRUE(sentContaining("[OTEL] [nvarchar](50) NOT NULL, [ODASAYI] [int] NULL"));
    // The name column itself is the primary key, which is why it is NOT NULL above while ODASAYI
    // may be NULL.
    EXPECT_TRUE(sentContaining("ADD CONSTRAINT [PK_OTEL] PRIMARY KEY CLUSTERED ([OTEL])"));
}

TEST_F(SchemaSqlServerTest, UpgradeCompanyTablesLooksForItsColumnsInSirketlerOnly)
{
    // The setup connection gets a backend of its own, so a statement found in this list was sent
    // on DBSetup and not on DB.
    auto setup = std::make_unique<db::RecordingBackend>(db::SqlDialect::sqlServer());
    // Taken before the move; moving the unique_ptr transfers ownership but leaves the object at
    // its address, so the reference stays good.
    db::RecordingBackend& setupRecording = *setup;
    f.sdm->DBSetup->setBackend(std::move(setup));
    UpgradeCompanyTables();
    const QStringList sentOnSetup = setupRecording.statements();
    // The condition on the table's id is essential: syscolumns covers the whole database, and a
    // column of the same name in another table would otherwise hide the missing one.
    EXPECT_TRUE(
        sentOnSetup.contains("IF NOT EXISTS (SELECT name FROM syscolumns WHERE name = 'QNVVERSION' AND id = "
                             "OBJECT_ID('SIRKETLER') )  ALTER TABLE SIRKETLER ADD QNVVERSION TINYINT"))
        << sentOnSetup.join("\n").toStdString();
    // The new column is NULL in existing rows. Only those rows are set to 1, so repeating the step
    // keeps values assigned since.
    EXPECT_TRUE(
        sentOnSetup.contains(" IF  EXISTS (SELECT name FROM sysobjects WHERE name = 'SIRKETLER' )  UPDATE "
                             "SIRKETLER SET QNVVERSION=1 WHERE QNVVERSION IS NULL"));
    EXPECT_TRUE(
        sentOnSetup.contains("IF NOT EXISTS (SELECT name FROM syscolumns WHERE name = 'MODUL' AND id = "
                             "OBJECT_ID('SIRKETLER') )  ALTER TABLE SIRKETLER ADD MODUL SMALLINT"));
    EXPECT_TRUE(sentOnSetup.last().contains("CREATE TABLE [dbo].[SIRKETLER_YETKI] ([SIRKETYETKIID] [int] "
                                            "IDENTITY(1,1) NOT NULL, [SIRKETID] [int] NOT NULL"));
}

} // namespace
