/*
 * Tests the SQL that DdlBuilder writes for its two dialects. The SQL Server tests compare whole
 * texts, spaces and line breaks included, and need no server. The SQLite tests run the statements
 * on a database file through a real connection and check what the database then holds. Both draw
 * their columns from small helpers or inline definitions, and the SQLite tests share a fixture
 * with the folder, the connection and the builder.
 */
#include "platform/db/sql/DdlBuilder.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DbError.h"
#include "platform/db/sql/SqlDialect.h"
#include "support/TempFolder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using db::ColumnDefinition;
using db::ColumnType;
using db::DdlBuilder;
using db::SqlDialect;
using db::TableDefinition;

// A nullable column without a default.
ColumnDefinition column(const char* name, ColumnType type, int size = 0)
{
    ColumnDefinition c;
    c.name = QLatin1String(name);
    c.type = type;
    c.size = size;
    return c;
}

// A GUID key with its default, an identity beside it, text and a default.
TableDefinition reportTable()
{
    // The fields run name, type, size, nullable, default, key. The defaults newid() and getdate()
    // are in SQL Server's spelling, and the SQLite test expects values from them too.
    return TableDefinition{"RPT",
                           {ColumnDefinition{"UUID", ColumnType::Guid, 0, false, "newid()", true},
                            ColumnDefinition{"NO", ColumnType::AutoInc, 0, false, "", false},
                            ColumnDefinition{"ADI", ColumnType::String, 30, true, "", false},
                            ColumnDefinition{"NOTU", ColumnType::Memo, 0, true, "", false},
                            ColumnDefinition{"SILINDI", ColumnType::Boolean, 0, true, "0", false},
                            ColumnDefinition{"CREATED", ColumnType::DateTime, 0, true, "getdate()", false}}};
}

TEST(DdlBuilderTest, SqlServerCatalogAndKeyTexts)
{
    const DdlBuilder ms(SqlDialect::sqlServer());
    EXPECT_EQ(ms.tableExistsQuery("LOG"), "select * from sysobjects where id = object_id(N'[dbo].[LOG]') and "
                                          "OBJECTPROPERTY(id, N'IsUserTable') = 1");
    EXPECT_EQ(ms.objectPropertyQuery("LOGLISTESI", "IsView"),
              "select OBJECTPROPERTY(id, N'IsView') SONUC  from dbo.sysobjects where id = "
              "object_id(N'[LOGLISTESI]')");
    // USER is a reserved word in SQL Server, so the query fails there without the brackets.
    EXPECT_EQ(ms.firstRowQuery("USER"), "SELECT TOP 1 * FROM [USER]");

    struct Case
    {
        const char* name;
        ColumnDefinition key;
        const char* text;
    };
    // column() makes nullable columns, yet each key that is created comes out NOT NULL. A text key
    // without a size gets 20 characters. The last closing parenthesis in each text has no partner
    // there: it ends a column list opened before the key. A type that cannot be a key gives an
    // empty text.
    const Case cases[] = {
        {"guid", column("UUID", ColumnType::Guid),
         "UUID [uniqueidentifier] NOT NULL DEFAULT (newid())) ON [PRIMARY] "},
        {"integer", column("SUBEID", ColumnType::Integer), "SUBEID INT NOT NULL ) ON [PRIMARY] "},
        {"bigint", column("ID", ColumnType::LargeInt), "ID BIGINT NOT NULL ) ON [PRIMARY] "},
        {"smallint", column("ID", ColumnType::SmallInt), "ID SMALLINT NOT NULL ) ON [PRIMARY] "},
        {"identity", column("LOGID", ColumnType::AutoInc),
         "LOGID INT IDENTITY(1,1) NOT NULL ) ON [PRIMARY] "},
        {"date", column("TARIH", ColumnType::DateTime), "TARIH DATETIME NOT NULL ) ON [PRIMARY] "},
        {"text of 10", column("KODU", ColumnType::String, 10), "KODU NVARCHAR(10) NOT NULL ) ON [PRIMARY] "},
        {"text without size", column("KODU", ColumnType::String),
         "KODU NVARCHAR(20) NOT NULL ) ON [PRIMARY] "},
        {"float creates nothing", column("X", ColumnType::Float), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ms.keyColumnSql(c.key), c.text) << c.name;

    // The check on the index name PK_DOVIZ lets the statement run again without an error once the
    // key exists.
    EXPECT_EQ(
        ms.addPrimaryKeyIfMissing("DOVIZ", "KODU"),
        "IF NOT EXISTS (SELECT name FROM sys.indexes WHERE name = N'PK_DOVIZ' AND object_id = "
        "object_id(N'[dbo].[DOVIZ]'))\r\n ALTER TABLE [dbo].[DOVIZ] WITH NOCHECK ADD CONSTRAINT [PK_DOVIZ] "
        "PRIMARY KEY CLUSTERED ([KODU]) ON [PRIMARY], CONSTRAINT [IX_DOVIZ] UNIQUE NONCLUSTERED ([KODU]) "
        "ON [PRIMARY]");
}

TEST(DdlBuilderTest, SqlServerAddedTypesAndWidening)
{
    const DdlBuilder ms(SqlDialect::sqlServer());
    struct Case
    {
        ColumnDefinition column;
        const char* text;
    };
    // Unlike the key texts, these leave out NOT NULL, except for the identity. A decimal without a
    // size becomes DECIMAL(18,2).
    const Case cases[] = {
        {column("ADI", ColumnType::String, 50), "ALTER TABLE [T] ADD  [ADI] NVarChar (50)"},
        {column("NOT", ColumnType::Memo), "ALTER TABLE [T] ADD  [NOT] NText"},
        {column("LOGO", ColumnType::Blob), "ALTER TABLE [T] ADD  [LOGO] IMAGE"},
        {column("NO", ColumnType::AutoInc), "ALTER TABLE [T] ADD  [NO]  INT IDENTITY(1,1) NOT NULL "},
        {column("A", ColumnType::Integer), "ALTER TABLE [T] ADD  [A] INTEGER"},
        {column("K", ColumnType::Decimal), "ALTER TABLE [T] ADD  [K] DECIMAL(18,2)"},
        {column("G", ColumnType::Guid), "ALTER TABLE [T] ADD  [G] uniqueidentifier"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ms.addColumn("T", c.column), QStringList{c.text});
    EXPECT_EQ(ms.widenColumn("OTEL", "VD", "nvarchar", 50),
              "ALTER TABLE [OTEL] ALTER COLUMN [VD] nvarchar(50) ");
    EXPECT_EQ(ms.columnDataTypeQuery("OTEL", "VD"), "SELECT DATA_TYPE FROM INFORMATION_SCHEMA.COLUMNS IC "
                                                    "WHERE TABLE_NAME = 'OTEL' AND COLUMN_NAME = 'VD'");
}

TEST(DdlBuilderTest, NamesCannotBreakOutOfBracketsOrLiterals)
{
    const DdlBuilder ms(SqlDialect::sqlServer());
    // A closing bracket inside a name is doubled; a single one would end the name after A and
    // leave the rest to run as SQL. Quotes in literals are doubled likewise, so T' becomes 'T'''.
    EXPECT_EQ(DdlBuilder::bracketed("A]; DROP TABLE X --"), "[A]]; DROP TABLE X --]");
    EXPECT_EQ(
        ms.columnExistsQuery("T'", "C"),
        "SELECT C.name FROM syscolumns C INNER JOIN sysobjects O ON C.id = O.id WHERE O.name = 'T''' AND "
        "C.name = 'C'");
}

// Each test gets its own fixture object. The folder is declared before the connection and so
// outlives it, which keeps the database file's folder in place until the connection is gone.
class DdlBuilderSqliteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tests rely on this string leading to an SQLite database, since they query
        // sqlite_master and run the SQLite builder's statements on it.
        connection.setConnectionString(db::ConnectionString::jetFile(folder.path() + "/KORVANA.db"));
    }
    void run(const QStringList& statements)
    {
        for (const QString& sql : statements)
            connection.execute(sql);
    }
    // Only the presence of a row counts; the catalog queries may select whatever they like.
    bool exists(const QString& query) { return !connection.query(query).rows.empty(); }

    testsupport::TempFolder folder;
    db::Connection connection{"DB"};
    DdlBuilder lite{SqlDialect::sqlite()};
};

TEST_F(DdlBuilderSqliteTest, CreatesTheTableWithKeyIndexDefaultsAndIdentity)
{
    const TableDefinition table = reportTable();
    // The table is RPT, so the lower-case name also checks that the lookup ignores case.
    EXPECT_FALSE(exists(lite.tableExistsQuery("rpt")));
    run(lite.createTable(table));
    run(lite.createTable(table)); // a second run changes nothing
    EXPECT_TRUE(exists(lite.tableExistsQuery("rpt")));
    EXPECT_TRUE(exists(lite.columnExistsQuery("RPT", "adi")));
    EXPECT_FALSE(exists(lite.columnExistsQuery("RPT", "YOK")));
    EXPECT_TRUE(exists("SELECT 1 FROM sqlite_master WHERE type='index' AND name='IX_RPT'"));

    // Only ADI is given, so the other values must come from the table's defaults and numbering.
    // SQLite numbers just an integer primary key by itself, and here the key is UUID, so the
    // numbers 1 and 2 in NO need statements of the builder's own.
    connection.execute("INSERT INTO RPT (ADI) VALUES ('a')");
    connection.execute("INSERT INTO RPT (ADI) VALUES ('b')");
    const db::ResultSet rows = connection.query("SELECT UUID, NO, SILINDI, CREATED FROM RPT ORDER BY NO");
    ASSERT_EQ(rows.rows.size(), 2u);
    // 36 characters are 32 hexadecimal digits and four hyphens, without braces.
    EXPECT_EQ(rows.rows[0][0].toString().size(), 36);
    EXPECT_EQ(rows.rows[0][1].toInt(), 1);
    EXPECT_EQ(rows.rows[1][1].toInt(), 2);
    EXPECT_EQ(rows.rows[0][2].toInt(), 0);
    EXPECT_FALSE(rows.rows[0][3].isNull());
    // the key is unique and compares like the suite's case-insensitive collation
    const QString uuid = rows.rows[0][0].toString().toLower();
    EXPECT_THROW(connection.execute("INSERT INTO RPT (UUID) VALUES ('" + uuid + "')"), db::DbError);
}

TEST_F(DdlBuilderSqliteTest, AddsColumnsToAnExistingTable)
{
    run(lite.createTable(
        TableDefinition{"T", {ColumnDefinition{"KODU", ColumnType::String, 10, false, "", true}}}));
    // The row is there before the columns are added, so each addition has to work on a table with
    // data.
    connection.execute("INSERT INTO T (KODU) VALUES ('ŞUBE')");
    run(lite.addColumn("T", ColumnDefinition{"ADET", ColumnType::Integer, 0, true, "0"}));
    run(lite.addColumn("T", column("SIRA", ColumnType::AutoInc)));
    // SQLite refuses to add a column with a non-constant default to a table that has rows, so the
    // plain form of this statement would throw here.
    run(lite.addColumn("T", ColumnDefinition{"ZAMAN", ColumnType::DateTime, 0, true, "getdate()"}));
    EXPECT_TRUE(exists(lite.columnExistsQuery("T", "SIRA")));
    connection.execute("INSERT INTO T (KODU) VALUES ('x')");
    // SQLite's built-in NOCASE folds ASCII letters only; finding ŞUBE by şube takes a collation
    // that knows Turkish letters.
    const db::ResultSet rows = connection.query("SELECT ADET, SIRA FROM T WHERE KODU='şube'");
    ASSERT_EQ(rows.rows.size(), 1u); // Turkish case-insensitive text key
    EXPECT_EQ(rows.rows[0][0].toInt(), 0);
    // The first row inserted after SIRA was added gets 1, so the older row does not push the count
    // on.
    EXPECT_EQ(connection.query("SELECT SIRA FROM T WHERE KODU='X'").rows.at(0).at(0).toInt(), 1);
    // SQLite does not enforce declared text lengths, so there is nothing to widen and the text is
    // empty.
    EXPECT_EQ(lite.widenColumn("T", "KODU", "nvarchar", 50), "");
}

TEST_F(DdlBuilderSqliteTest, ObjectPropertyTellsViewsFromTables)
{
    connection.execute("CREATE TABLE L (A INT)");
    connection.execute("CREATE VIEW V AS SELECT A FROM L");
    EXPECT_EQ(connection.query(lite.objectPropertyQuery("v", "IsView")).rows.at(0).at(0).toInt(), 1);
    EXPECT_EQ(connection.query(lite.objectPropertyQuery("L", "IsView")).rows.at(0).at(0).toInt(), 0);
    // An unknown name gives no row at all, which differs from the 0 of an object that is not a
    // view.
    EXPECT_TRUE(connection.query(lite.objectPropertyQuery("NONE", "IsView")).rows.empty());
}

TEST_F(DdlBuilderSqliteTest, TableColumnsListsTheColumnsOfTheTablesThatExist)
{
    connection.execute("CREATE TABLE L (A INT, [B'] TEXT)");
    connection.execute("CREATE VIEW V AS SELECT A FROM L");
    connection.execute("CREATE TABLE [USER] (KODU TEXT)");
    // The names cover a table in another case, a view, a missing table, a reserved word and a
    // quote that must be escaped.
    const db::ResultSet result = connection.query(lite.tableColumnsQuery({"l", "V", "NONE", "USER", "O'X"}));
    QStringList found;
    for (const auto row : result.rows)
        found.append(row[0].toString() + '.' + row[1].toString());
    // Sorting makes the check independent of row order; capitals come before small letters, so l.A
    // follows V.A. The table L is reported as l, the spelling asked for.
    found.sort();
    EXPECT_EQ(found, (QStringList{"USER.KODU", "V.A", "l.A", "l.B'"}));
    EXPECT_TRUE(connection.query(lite.tableColumnsQuery({"NONE"})).rows.empty());
    // For SQL Server the builder gives no such query, so a caller must expect an empty text.
    EXPECT_EQ(DdlBuilder(SqlDialect::sqlServer()).tableColumnsQuery({"L"}), "");
}

} // namespace
