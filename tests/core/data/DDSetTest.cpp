/*
 * Checks the SELECT text a TDDSet builds from its properties, when that text is built again, and
 * what it returns when run. The text cases run against a recorded SQL Server backend: a test sets
 * properties, opens the set and compares the last recorded statement character by character. The
 * SQLite fixture fills a small table and compares returned rows instead. The remaining tests look
 * at finding a table name in command text, the scroll event counter, and a connection that is
 * given its own recorder to count transaction starts.
 */
#include "DataModuleFixture.h"

#include "core/data/DDSet.h"
#include "core/data/KorvanaDB.h"
#include "platform/db/DbError.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// One row of the table below: configure fills a fresh set, and expected is the statement with
// ":ID" still in it. The name becomes part of the test name, so it must be unique and made of
// letters, digits or underscores.
struct SelectCase
{
    const char* name;
    std::function<void(TDDSet&)> configure;
    QString expected;
};

// Stands above selectCases because that table's initializer reads it, and objects in one file are
// initialized in order of declaration. Together with the 30-character case it pins the limit: 30
// characters get brackets, 31 do not.
const QString Expr31 = QStringLiteral("(SELECT 1 AS A UNION SELECT 2)Q"); // 31 characters, not bracketed

// Spaces count in the expected texts. "SELECT  *" has two because the DISTINCT and TOP part
// between them is empty, and the WITH hint ends with a space that is missing when there is no
// hint.
const SelectCase selectCases[] = {
    {"TableOnly", [](TDDSet& d) { d.eTableName = "USER"; }, "SELECT  * FROM [USER] WITH(NOLOCK ) "},
    {"FilterAlone",
     [](TDDSet& d) {
         d.eTableName = "CONFIG";
         d.eFilter = "1=0";
     },
     "SELECT  * FROM [CONFIG] WITH(NOLOCK )  WHERE ( (1=0) )"},
    {"DistinctTopColumnsOrder",
     [](TDDSet& d) {
         d.eTableName = "T";
         d.eColumns = "A,B";
         d.eTop = "10";
         d.eDistinct = true;
         d.eOrder = "A";
     },
     "SELECT DISTINCT TOP 10 A,B FROM [T] WITH(NOLOCK )  ORDER BY A "},
    {"IndexWithoutNoLock",
     [](TDDSet& d) {
         d.eTableName = "T";
         // Dropping NOLOCK does not drop the WITH clause as long as an index is named; the next
         // case shows that it goes when both are absent.
         d.eNotUseWithNoLock = true;
         d.eForceIndexName = "IX1";
     },
     "SELECT  * FROM [T] WITH(INDEX=IX1) "},
    {"NoHintAtAll",
     [](TDDSet& d) {
         d.eTableName = "T";
         d.eNotUseWithNoLock = true;
     },
     "SELECT  * FROM [T]"},
    {"IndexWithNoLock",
     [](TDDSet& d) {
         d.eTableName = "T";
         d.eForceIndexName = "IX1";
     },
     "SELECT  * FROM [T] WITH(NOLOCK , INDEX=IX1) "},
    {"BlankIndexIsNoIndex",
     [](TDDSet& d) {
         d.eTableName = "T";
         d.eForceIndexName = "  ";
     },
     "SELECT  * FROM [T] WITH(NOLOCK ) "},
    {"SwitchedOffFilter",
     [](TDDSet& d) {
         d.eTableName = "T";
         d.eFilter = "A=1";
         // The filter text stays set; the option alone keeps it out of the WHERE clause.
         d.eFilterOptions = foNotUseFilter;
     },
     "SELECT  * FROM [T] WITH(NOLOCK ) "},
    {"MasterDetailThenFilter",
     [](TDDSet& d) {
         d.eTableName = "T";
         d.eMasterDetayFilter = "ID = :ID";
         d.eFilter = "X=1";
     },
     "SELECT  * FROM [T] WITH(NOLOCK )  WHERE ( (ID = :ID)  AND  (X=1) )"},
    {"AllFourConditionsInOrder",
     [](TDDSet& d) {
         d.eTableName = "T";
         // Assigned in another order than the expected one, to show that the builder fixes the
         // order: master-detail, own filter, user, branch.
         d.eFilterSube = "SUBEID=01";
         d.eFilterUser = "U=2";
         d.eFilter = "X=1";
         d.eMasterDetayFilter = "ID = :ID";
     },
     "SELECT  * FROM [T] WITH(NOLOCK )  WHERE ( (ID = :ID)  AND  (X=1)  AND  (U=2)  AND  (SUBEID=01) )"},
    {"UserAndBranchFiltersSwitchedOff",
     [](TDDSet& d) {
         d.eTableName = "T";
         d.eFilterSube = "SUBEID=01";
         d.eFilterUser = "U=2";
         d.eFilter = "X=1";
         d.eFilterOptions = foNotUseUserFilter | foNotUseSubeFilter;
     },
     "SELECT  * FROM [T] WITH(NOLOCK )  WHERE ( (X=1) )"},
    {"BlankConditionsAreLeftOut",
     [](TDDSet& d) {
         d.eTableName = "T";
         // A condition of blanks counts as empty, so no empty pair of brackets and no stray AND
         // may appear before (U=2).
         d.eFilter = "  ";
         d.eFilterUser = "U=2";
     },
     "SELECT  * FROM [T] WITH(NOLOCK )  WHERE ( (U=2) )"},
    {"LongTableExpressionUnbracketed", [](TDDSet& d) { d.eTableName = Expr31; },
     "SELECT  * FROM " + Expr31 + " WITH(NOLOCK ) "},
    {"ThirtyCharactersStillBracketed", [](TDDSet& d) { d.eTableName = QString(30, 'A'); },
     "SELECT  * FROM [" + QString(30, 'A') + "] WITH(NOLOCK ) "},
};

class DDSetSqlServerSelectTest : public DataModuleFixture, public ::testing::TestWithParam<SelectCase>
{
protected:
    // The base fixture is constructed before this initializer runs, so it is ready when
    // useRecordedSqlServer is called. The test keeps a reference and does not own the recorder.
    DDSetSqlServerSelectTest() : recording(useRecordedSqlServer()) {}
    db::RecordingBackend& recording;
};

TEST_P(DDSetSqlServerSelectTest, OpenSendsTheBuiltSelect)
{
    TDDSet set;
    GetParam().configure(set);
    set.open();
    // Stops here if nothing was sent, since last() must not be called on an empty list.
    ASSERT_FALSE(recording.statements().isEmpty());
    // A ":name" of the master-detail condition goes to the server as a bound "?".
    EXPECT_EQ(recording.statements().last(), QString(GetParam().expected).replace(":ID", "?"));
}

INSTANTIATE_TEST_SUITE_P(Properties, DDSetSqlServerSelectTest, ::testing::ValuesIn(selectCases),
                         [](const auto& info) { return std::string(info.param.name); });

class DDSetSqlServerTest : public DataModuleFixture, public ::testing::Test
{
protected:
    DDSetSqlServerTest() : recording(useRecordedSqlServer()) {}
    db::RecordingBackend& recording;
};

TEST_F(DDSetSqlServerTest, AGivenCommandTextIsSentUnchanged)
{
    TDDSet set;
    set.eTableName = "T";
    // A plain open() prefers the given text over the one that eTableName would produce.
    // CloseOpen() behaves differently, as a later test shows.
    set.setSql("select a from dbo.T where x=1");
    set.open();
    EXPECT_EQ(recording.statements().last(), "select a from dbo.T where x=1");
}

TEST_F(DDSetSqlServerTest, PropertyChangesTakeEffectAtTheNextOpen)
{
    TDDSet set;
    set.eTableName = "T";
    set.eFilter = "X=1";
    set.open();
    set.eFilter = "X=2";
    // Without eNotClrCT the reopen builds the text again from the current properties, so X=2
    // replaces X=1.
    EXPECT_TRUE(set.CloseOpen());
    EXPECT_EQ(recording.statements().last(), "SELECT  * FROM [T] WITH(NOLOCK )  WHERE ( (X=2) )");
}

TEST_F(DDSetSqlServerTest, KeptCommandTextIsNotRebuilt)
{
    TDDSet set;
    set.eTableName = "T";
    set.eFilter = "X=1";
    // Keeps the text of the first open, so the reopen still asks for X=1 although the property
    // already says X=2.
    set.eNotClrCT = true;
    set.open();
    set.eFilter = "X=2";
    EXPECT_TRUE(set.CloseOpen());
    EXPECT_EQ(recording.statements().last(), "SELECT  * FROM [T] WITH(NOLOCK )  WHERE ( (X=1) )");
}

TEST_F(DDSetSqlServerTest, CloseOpenRebuildsOverAnOldCommandText)
{
    TDDSet set;
    set.setSql("SELECT * FROM T WHERE X=1");
    set.eTableName = "T";
    set.eFilter = "X=3";
    // The text given by setSql is dropped here: the statement sent has X=3 from the properties,
    // not X=1 from the old text.
    EXPECT_TRUE(set.CloseOpen());
    EXPECT_EQ(recording.statements().last(), "SELECT  * FROM [T] WITH(NOLOCK )  WHERE ( (X=3) )");
}

// eTableName wins when set, even over "SELECT 1". Otherwise the word after FROM is taken in any
// letter case, with its schema prefix, and a text without FROM gives an empty name.
TEST(DDSetTableNameFind, PropertyOrWordAfterFrom)
{
    TDDSet set;
    set.setSql("select a from dbo.T where x=1");
    EXPECT_EQ(set.TableNameFind(), "dbo.T");
    set.setSql("SELECT A FrOm Konuk");
    EXPECT_EQ(set.TableNameFind(), "Konuk");
    set.setSql("SELECT 1");
    EXPECT_EQ(set.TableNameFind(), "");
    set.eTableName = "CONFIG";
    EXPECT_EQ(set.TableNameFind(), "CONFIG");
}

TEST(DDSetScrollEvents, CounterNeverGoesBelowZero)
{
    TDDSet set;
    // With the counter at 0 this call must change nothing. If it went to -1, the following disable
    // would bring it back to 0 and events would wrongly count as enabled. From there the steps are
    // 1, 2, 1 (still disabled) and 0 (enabled).
    set.EnableScrollEvents();
    set.DisableScrollEvents();
    EXPECT_FALSE(set.ScrollEventsEnabled());
    set.DisableScrollEvents();
    set.EnableScrollEvents();
    EXPECT_FALSE(set.ScrollEventsEnabled());
    set.EnableScrollEvents();
    EXPECT_TRUE(set.ScrollEventsEnabled());
}

TEST(TKorvanaDB, StartTransOpensOneTransaction)
{
    TKorvanaDB connection(QStringLiteral("KorvanaDBTest"));
    auto backend = std::make_unique<db::RecordingBackend>(db::SqlDialect::sqlServer());
    // Taken before the move, because the pointer is empty afterwards while the recorder itself
    // lives on in the connection.
    auto& recording = *backend;
    connection.setBackend(std::move(backend));
    connection.StartTrans();
    // A second start inside an open transaction sends nothing, hence the count of 1 below.
    connection.StartTrans();
    EXPECT_TRUE(connection.inTransaction());
    EXPECT_EQ(recording.statements().count("BEGIN TRANSACTION"), 1);
    EXPECT_EQ(connection.eUserID(), 0);
    connection.SeteUserID(7);
    EXPECT_EQ(connection.eUserID(), 7);
}

class DDSetSqliteTest : public DataModuleFixture, public ::testing::Test
{
protected:
    DDSetSqliteTest()
    {
        // Must come before the statements, which run on the connection it sets up.
        useEmbeddedDatabase();
        for (const char* sql :
             {"CREATE TABLE T (ID INTEGER, A TEXT, SUBEID TEXT)", "CREATE INDEX IX1 ON T (A)",
              "INSERT INTO T VALUES (1, 'c', '1')", "INSERT INTO T VALUES (2, 'a', '2')",
              "INSERT INTO T VALUES (3, 'b', '1')", "INSERT INTO T VALUES (4, 'a', '1')"})
            sdm->DB->execute(sql);
    }

    // Walks the set from first() to eof(), so the cursor is left at the end afterwards.
    QStringList column(TDDSet& set, const QString& name)
    {
        QStringList values;
        for (set.first(); !set.eof(); set.next())
            values << set.fieldByName(name).asString();
        return values;
    }
};

TEST_F(DDSetSqliteTest, DistinctTopOrderAndFiltersRunOnTheFile)
{
    TDDSet set;
    set.eTableName = "T";
    set.eColumns = "A";
    set.eDistinct = true;
    set.eTop = "2";
    set.eOrder = "A";
    set.eFilter = "ID > 0";
    set.eFilterSube = "SUBEID='1'";
    set.eForceIndexName = "IX1";
    set.open();
    // SUBEID='1' keeps the rows 1, 3 and 4 with c, b and a; sorted and cut to two they give a, b.
    // Row 2 falls out through the branch filter.
    EXPECT_EQ(column(set, "A"), QStringList({"a", "b"}));
}

TEST_F(DDSetSqliteTest, SwitchedOffFiltersAndPlainTable)
{
    TDDSet set;
    set.eTableName = "T";
    set.eFilter = "ID = 1";
    set.eFilterOptions = foNotUseFilter;
    set.eOrder = "ID";
    set.open();
    EXPECT_EQ(column(set, "ID"), QStringList({"1", "2", "3", "4"}));
}

TEST_F(DDSetSqliteTest, ARowLimitThatIsNoNumberIsRefused)
{
    TDDSet set;
    set.eTableName = "T";
    // SQL Server knows TOP 10 PERCENT, but a row limit in SQLite is a plain number, so open()
    // throws instead of running something else.
    set.eTop = "10 PERCENT";
    EXPECT_THROW(set.open(), db::DbError);
}

} // namespace
