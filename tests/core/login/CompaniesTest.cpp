/*
 * Checks who may enter a company, how the main connection moves to another company's database, and
 * how connection strings and database lists are built. The setup database lists the companies with
 * their connection strings, and a second table limits some of them to certain users. The switching
 * tests tell the files apart by the one user each holds, so the user list shows which file is
 * really connected. A switch also leaves its string in the global PresetConnectionString, which
 * later connects follow.
 */
#include "core/login/Companies.h"

#include "DataModuleFixture.h"
#include "core/login/DatabaseSelection.h"
#include "core/schema/DatabaseCreation.h"
#include "core/startup/ConnectionParams.h"
#include "core/state/ProgramGlobals.h"
#include "platform/db/ConnectionString.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Two company files, KORVANA.db (user A) and IKINCI.db (user B), listed in
// SIRKETLER of the setup file with a third company without a connection
// string; IKINCI is open to A and B only.
class CompaniesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        f.useEmbeddedDatabase();
        EnsureEmbeddedSchema();
        db::Connection& main = *f.sdm->DB;
        // Closed before the copy so that the file is complete on disk. User A is added after the
        // copy, which keeps A out of IKINCI.db; the execute reopens the connection.
        main.close();
        second = f.folder.filePath(QStringLiteral("DB/IKINCI.db"));
        ASSERT_TRUE(QFile::copy(f.folder.filePath(QStringLiteral("DB/KORVANA.db")), second));
        main.execute(QStringLiteral("INSERT INTO [USER] (KODU,USERID) VALUES ('A',5)"));
        db::Connection other(QStringLiteral("other"));
        other.setConnectionString(db::ConnectionString::jetFile(second));
        other.execute(QStringLiteral("INSERT INTO [USER] (KODU,USERID) VALUES ('B',6)"));
        other.close();
        db::Connection& setup = *f.sdm->DBSetup;
        setup.execute(
            QStringLiteral(
                "INSERT INTO SIRKETLER (SIRKETID,SIRKETADI,SIRKETCS,MODUL) VALUES (1,'Birinci',?,1)"),
            {db::ConnectionString::jetFile(f.folder.filePath(QStringLiteral("DB/KORVANA.db")))});
        setup.execute(
            QStringLiteral(
                "INSERT INTO SIRKETLER (SIRKETID,SIRKETADI,SIRKETCS,MODUL) VALUES (2,'İkinci',?,1)"),
            {db::ConnectionString::jetFile(second)});
        // No SIRKETCS is given, so this company exists but offers nothing to connect to.
        setup.execute(QStringLiteral("INSERT INTO SIRKETLER (SIRKETID,SIRKETADI,MODUL) VALUES (3,'Boş',1)"));
        setup.execute(QStringLiteral("INSERT INTO SIRKETLER_YETKI (SIRKETID,[DATABASE],KULLANICILAR) VALUES "
                                     "(2,'IKINCI',',A,B,')"));
    }

    // The answer identifies the connected file: "A" means KORVANA.db and "B" means IKINCI.db.
    QString usersOfMain() const
    {
        QStringList codes;
        const db::ResultSet result =
            f.sdm->DB->query(QStringLiteral("SELECT KODU FROM [USER] ORDER BY KODU"));
        for (const auto& row : result.rows)
            codes << row[0].toString();
        return codes.join(QLatin1Char(','));
    }

    DataModuleFixture f;
    QString second;
};

} // namespace

TEST_F(CompaniesTest, ACompanyIsOpenToItsListedUsersOrToEveryoneWithoutRows)
{
    // Company 1 has no row in SIRKETLER_YETKI, so even the unlisted user C may enter.
    EXPECT_TRUE(IsCompanyOpenTo(QStringLiteral("1"), QStringLiteral("C")));
    EXPECT_TRUE(IsCompanyOpenTo(QStringLiteral("2"), QStringLiteral("A")));
    EXPECT_TRUE(IsCompanyOpenTo(QStringLiteral("2"), QStringLiteral("B")));
    EXPECT_FALSE(IsCompanyOpenTo(QStringLiteral("2"), QStringLiteral("C")));
    // Quotes in the user code, or further SQL in the company number, must not turn the answer to
    // true.
    EXPECT_FALSE(IsCompanyOpenTo(QStringLiteral("2"), QStringLiteral("X') OR 1=1 OR ('")));
    EXPECT_FALSE(IsCompanyOpenTo(QStringLiteral("2 OR 1=1"), QStringLiteral("C")));
    ModuleId = 16;
    EXPECT_FALSE(IsCompanyOpenTo(QStringLiteral("1"), QStringLiteral("C"))); // companies of module 1 only
}

// The code is wrapped in commas before the search, so it matches whole entries of KULLANICILAR and
// not parts of longer ones.
TEST_F(CompaniesTest, TheCompanyListConditionQuotesTheCode)
{
    EXPECT_EQ(CompanyListFilter(QStringLiteral("O'K")),
              QStringLiteral(
                  "(ISNULL(MODUL,0)=1) AND  (SIRKETID IN (SELECT SIRKETID FROM SIRKETLER_YETKI WHERE "
                  "CHARINDEX(',O''K,',KULLANICILAR)>0) OR   NOT EXISTS(SELECT SIRKETID FROM SIRKETLER_YETKI "
                  "WHERE SIRKETID=SIRKETLER.SIRKETID))"));
}

TEST_F(CompaniesTest, SwitchingReachesTheOtherFileAndACompanyWithoutAStringChangesNothing)
{
    EXPECT_EQ(usersOfMain(), QStringLiteral("A"));
    EXPECT_TRUE(SelectCompanyConnection(QStringLiteral("2"), QStringLiteral("A")));
    EXPECT_EQ(usersOfMain(), QStringLiteral("B"));
    const db::ConnectionString preset = db::ConnectionString::parse(PresetConnectionString);
    // 5 is the USERID of A, who exists in KORVANA.db but not in the file switched to.
    EXPECT_EQ(preset.value(QStringLiteral("Workstation ID")), QStringLiteral("5"));
    EXPECT_TRUE(preset.value(QStringLiteral("Application Name")).contains(QStringLiteral(" - V")));
    // A company without a string still returns true, yet the connection stays on IKINCI.db.
    EXPECT_TRUE(SelectCompanyConnection(QStringLiteral("3"), QStringLiteral("B")));
    EXPECT_EQ(usersOfMain(), QStringLiteral("B"));
}

TEST_F(CompaniesTest, ASwitchInsideTheFirstConnectTakesThePresetString)
{
    db::Connection& main = *f.sdm->DB;
    main.close();
    // The hook runs while the connection is being opened. The switch made inside it has to take
    // effect through the preset string, which this same open then uses.
    main.setBeforeConnect(
        [](db::Connection&) { SelectCompanyConnection(QStringLiteral("2"), QString(), 9); });
    main.open();
    // The usual hook is put back before the reconnect; otherwise the test hook would switch again
    // and the last check would prove nothing.
    main.setBeforeConnect([](db::Connection& c) { ConnectDB(c); });
    EXPECT_EQ(usersOfMain(), QStringLiteral("B"));
    // Later connects keep the company.
    main.close();
    EXPECT_EQ(usersOfMain(), QStringLiteral("B"));
}

TEST_F(CompaniesTest, TheDbFolderListsTheCompanyFilesOnly)
{
    // Each of the two files fails one test: the first has the right extension but no database
    // content, the second has the SQLite header text but the wrong extension.
    f.folder.writeFile(QStringLiteral("DB/bozuk.db"), "no database here");
    f.folder.writeFile(QStringLiteral("DB/notlar.txt"), "SQLite format 3");
    // Using the log connection first must not add a name to the list.
    f.sdm->DBAutoLog->query(QStringLiteral("SELECT 1"));
    EXPECT_EQ(CompanyDatabaseFiles(f.folder.filePath(QStringLiteral("DB"))),
              (QStringList{QStringLiteral("IKINCI.db"), QStringLiteral("KORVANA.db")}));
}

TEST(DatabaseSelection, ServerTextsFollowTheModule)
{
    // The module is a global shared with other tests, so it is saved here and put back after the
    // list checks.
    const int module = ModuleId;
    ModuleId = 1;
    // Modules 1 and 8 each ask for a table of their own in the database, RES and FISARSIV; module
    // 16 lists without such a condition.
    EXPECT_EQ(
        ServerDatabaseListSQL(),
        QStringLiteral(
            "SELECT TOP 1000 name FROM sysdatabases WHERE dbid>4 AND Object_id(NAME+'.DBO.RES', 'U')>0"));
    ModuleId = 8;
    EXPECT_TRUE(
        ServerDatabaseListSQL().endsWith(QStringLiteral("AND Object_id(NAME+'.DBO.FISARSIV', 'U')>0")));
    ModuleId = 16;
    EXPECT_EQ(ServerDatabaseListSQL(),
              QStringLiteral("SELECT TOP 1000 name FROM sysdatabases WHERE dbid>4 "));
    ModuleId = module;

    // An empty password leaves the Password key out altogether.
    EXPECT_EQ(
        MasterConnectionString(QStringLiteral("SRV"), QStringLiteral("sa"), QString()),
        QStringLiteral("Provider=SQLOLEDB;User ID=sa;Persist Security Info=False;Initial Catalog=master;"
                       "Data Source=SRV"));
    // Values that contain semicolons and equals signs must come back whole after parsing. The
    // catalog therefore stays master and no Trusted_Connection key appears.
    const db::ConnectionString hostile = db::ConnectionString::parse(
        MasterConnectionString(QStringLiteral("SRV;Initial Catalog=x"),
                               QStringLiteral("sa;Trusted_Connection=yes"), QStringLiteral("p;w")));
    EXPECT_EQ(hostile.value(QStringLiteral("Data Source")), QStringLiteral("SRV;Initial Catalog=x"));
    EXPECT_EQ(hostile.value(QStringLiteral("User ID")), QStringLiteral("sa;Trusted_Connection=yes"));
    EXPECT_EQ(hostile.value(QStringLiteral("Password")), QStringLiteral("p;w"));
    EXPECT_EQ(hostile.value(QStringLiteral("Initial Catalog")), QStringLiteral("master"));
    EXPECT_FALSE(hostile.contains(QStringLiteral("Trusted_Connection")));

    for (const char* name : {"OTEL2024", "abc"})
        EXPECT_TRUE(IsNewDatabaseName(QString::fromUtf8(name))) << name;
    // Plain ASCII letters and digits pass; an underscore, a blank, a bracket or a Turkish letter
    // is enough for a refusal.
    for (const char* name : {"", "OTEL_1", "a]b", "x;y", "ŞİRKET", "a b"})
        EXPECT_FALSE(IsNewDatabaseName(QString::fromUtf8(name))) << name;
}

TEST(CompanyConnection, TheServerSeesTheProgramAndUser)
{
    db::ConnectionString text = db::ConnectionString::parse(
        QStringLiteral("Provider=SQLOLEDB;User ID=sa;Initial Catalog=OTEL;Data Source=SRV"));
    text.setValue(QStringLiteral("Application Name"), QStringLiteral("Korvana - V1.0;x=y"));
    text.setValue(QStringLiteral("Workstation ID"), QStringLiteral("7"));
    // The text goes through toString and parse before the conversion, so the quoting is tested on
    // the way out and back. In the ODBC form the braces keep the semicolon and the equals sign
    // inside the program name.
    const QString odbc = db::ConnectionString::parse(text.toString()).toOdbc({}, QStringLiteral("PC"));
    EXPECT_TRUE(odbc.contains(QStringLiteral("APP={Korvana - V1.0;x=y}"))) << odbc.toStdString();
    EXPECT_TRUE(odbc.contains(QStringLiteral("WSID={7}"))) << odbc.toStdString();
}
