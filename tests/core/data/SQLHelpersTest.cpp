/*
 * Drives the SQL helper routines against a recording backend, and the literal and date helpers
 * without any database. A typical test registers an answer or a failure for a piece of SQL text,
 * calls a routine, and then looks at the statements recorded, the state of the shared datasets in
 * sdm and the messages collected by ui. The routines treat errors in two ways: a faulty statement
 * is shown and raised as SilentAbort, while a lost connection is closed without a message.
 */
#include "DataModuleFixture.h"

#include "core/data/DDSet.h"
#include "core/data/SQLHelpers.h"
#include "core/data/SQLLiterals.h"
#include "core/state/ProgramGlobals.h"
#include "platform/db/DbError.h"
#include "platform/stop/SilentAbort.h"

#include <gtest/gtest.h>

namespace {

class SQLHelpersTest : public ::testing::Test, public DataModuleFixture
{
protected:
    // The backend is requested in the initialiser because the fixture base is complete by then.
    // The open here counts as the first one, which the openCount checks below build on.
    SQLHelpersTest() : recording(useRecordedSqlServer()) { sdm->DB->open(); }

    // What the routines sent, without the after-connect and configuration statements.
    QStringList sent() const
    {
        QStringList statements;
        // The filter goes by text alone, so a test statement that starts with "SET " or contains "
        // CONFIG " would vanish from the list as well.
        for (const QString& sql : recording.statements())
            if (!sql.startsWith("SET ") && !sql.contains(" CONFIG ")) statements << sql;
        return statements;
    }

    db::RecordingBackend& recording;
};

// The name becomes the suffix of the generated test, so it must be unique and hold nothing but
// letters, digits or underscores.
struct QueryTestCase
{
    const char* name;
    const char* sql;
    bool opensQ;
};

class RunSQLQueryTest : public SQLHelpersTest, public ::testing::WithParamInterface<QueryTestCase>
{
};

// SELECT in either letter case may start at character 1 to 3. Two blanks put it at 3 and q is
// opened; three blanks put it at 4 and the text runs as a plain statement. The text is sent with
// its blanks in both cases.
TEST_P(RunSQLQueryTest, SelectWithinTheFirstThreeCharactersIsAQuery)
{
    // The fragment occurs in the text of every case, so a closed q comes from how RunSQL sorted
    // the text and not from a missing answer.
    recording.answer("X", db::ResultSet::fromValues({"A"}, {{1}}));
    RunSQL(GetParam().sql);
    EXPECT_EQ(sdm->q->isActive(), GetParam().opensQ);
    EXPECT_EQ(sent(), QStringList{GetParam().sql});
}

const QueryTestCase queryCases[] = {
    {"AtPositionOne", "SELECT * FROM X", true},
    {"LowerCaseAfterTwoBlanks", "  select * from X", true},
    {"AfterThreeBlanksIsAStatement", "   select 1 from X", false},
    {"Update", "UPDATE X SET A=1", false},
};

INSTANTIATE_TEST_SUITE_P(Texts, RunSQLQueryTest, ::testing::ValuesIn(queryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Unlike RunSQL, a lower case "select" is run as a plain statement here and leaves q2 closed, so a
// caller that reads q2 must write SELECT in capitals.
TEST_F(SQLHelpersTest, OpenSQLTimeoutTestsCaseSensitively)
{
    OpenSQLTimeout("select 1");
    EXPECT_FALSE(sdm->q2->isActive());
    OpenSQLTimeout("SELECT 1");
    EXPECT_TRUE(sdm->q2->isActive());
    EXPECT_EQ(sent(), (QStringList{"select 1", "SELECT 1"}));
}

TEST_F(SQLHelpersTest, AQueryErrorIsShownAndStopsTheAction)
{
    recording.fail("NOPE",
                   db::DbError(db::DbErrorKind::MissingColumn, "Invalid column name 'NOPE'.", "42S22", 207));
    EXPECT_THROW(RunSQL("SELECT NOPE FROM X"), stop::SilentAbort);
    EXPECT_EQ(ui.messageTexts(), QStringList{"Query Calismadi : Invalid column name 'NOPE'."});
    // An error in the SQL itself leaves the connection open for the next call.
    EXPECT_TRUE(sdm->DB->isOpen());
}

// The statement path puts the SQL after the error text, whereas the query path above puts a fixed
// prefix before it and leaves the SQL out.
TEST_F(SQLHelpersTest, AStatementErrorNamesTheStatement)
{
    recording.fail("DELETE", db::DbError(db::DbErrorKind::Other, "Hata"));
    EXPECT_THROW(RunSQL("DELETE FROM X"), stop::SilentAbort);
    EXPECT_EQ(ui.messageTexts(), QStringList{"Hata DELETE FROM X"});
}

TEST_F(SQLHelpersTest, AConnectionErrorClosesTheConnectionSilently)
{
    // Two signs mark a lost connection: this message text, even with the kind Other, and the kind
    // Connection below. The trailing true makes a failure apply once, which is why the same query
    // on A succeeds at the end.
    recording.fail("FROM A", db::DbError(db::DbErrorKind::Other, "Bağlantı hatası oluştu"), true);
    recording.fail("FROM B", db::DbError(db::DbErrorKind::Connection, "Communication link failure", "08S01"),
                   true);
    RunSQL("SELECT * FROM A");
    EXPECT_FALSE(sdm->DB->isOpen());
    // False here means a lost connection, not an empty result; the caller cannot tell the two
    // apart.
    EXPECT_FALSE(SQLHasRows("SELECT * FROM B"));
    EXPECT_FALSE(sdm->DB->isOpen());
    EXPECT_TRUE(ui.messageTexts().isEmpty());
    RunSQL("SELECT * FROM A"); // reconnects through the before-connect work
    EXPECT_TRUE(sdm->DB->isOpen());
    // One open from the fixture, one before the query on B and one before the last query on A.
    EXPECT_EQ(recording.openCount(), 3);
}

// Covers both paths, the plain statement and the query; neither throws nor shows a box.
TEST_F(SQLHelpersTest, QuietStatementErrorsGoToTheMonitorOnly)
{
    recording.fail("ALTER", db::DbError(db::DbErrorKind::Other, "exists"));
    recording.fail("SELECT", db::DbError(db::DbErrorKind::Other, "bad"));
    RunSQLQuiet("ALTER TABLE X ADD A INT");
    RunSQLQuiet("SELECT * FROM X");
    EXPECT_TRUE(ui.messageTexts().isEmpty());
}

TEST_F(SQLHelpersTest, RowTestsLeaveTheRowInQRapor)
{
    recording.answer("FROM USERD", db::ResultSet::fromValues({"KODU"}, {{"A"}}));
    EXPECT_TRUE(SQLHasRows("SELECT KODU FROM USERD"));
    // The field is read before the next row test runs, because the row sits in a shared dataset
    // and not in a copy owned by the caller.
    EXPECT_EQ(sdm->qRapor->fieldByName("KODU").asString(), "A");
    EXPECT_FALSE(SQLExists("SELECT 1 FROM EMPTYTABLE"));
    EXPECT_FALSE(SQLHasRowsOnDateQuery("SELECT 1 FROM PTARIH"));
}

// A missing row and a NULL both give 0, so the result cannot be told from a stored 0. A missing
// text gives an empty string and a missing date an invalid one. The leading blank in the lookup of
// ADI does not keep it from being read as a query.
TEST_F(SQLHelpersTest, ScalarLookups)
{
    recording.answer("FROM ONE", db::ResultSet::fromValues({"A"}, {{7}}));
    recording.answer("FROM NULLS", db::ResultSet::fromValues({"A"}, {{QVariant()}}));
    recording.answer("FROM NAMES", db::ResultSet::fromValues({"ADI"}, {{"Şükrü"}}));
    EXPECT_EQ(SQLLookupInteger("SELECT A FROM ONE"), 7);
    EXPECT_EQ(SQLLookupInteger("SELECT A FROM NONE"), 0);
    EXPECT_EQ(SQLLookupInteger("SELECT A FROM NULLS"), 0);
    EXPECT_EQ(SQLLookupString(" SELECT ADI FROM NAMES"), "Şükrü");
    EXPECT_EQ(SQLLookupString("SELECT ADI FROM NONE"), "");
    EXPECT_FALSE(SQLLookupDate("SELECT D FROM NONE").isValid());
    // The lookups leave their dataset closed, so no result stays behind in it.
    EXPECT_FALSE(sdm->qL->isActive());
}

TEST_F(SQLHelpersTest, OpenSQLDataSetMakesADatasetWhenNoneIsGiven)
{
    recording.answer("FROM USERD", db::ResultSet::fromValues({"LISTE"}, {{true}}));
    std::unique_ptr<TDDSet> rows;
    ASSERT_TRUE(OpenSQLDataSet(rows, "SELECT LISTE FROM USERD"));
    ASSERT_TRUE(rows);
    EXPECT_TRUE(rows->fieldByName("LISTE").asBoolean());

    // The second call gets the dataset made by the first one. Its error is shown bare, with
    // neither the prefix nor the SQL that RunSQL would add.
    recording.fail("FROM BAD", db::DbError(db::DbErrorKind::Other, "bad"));
    EXPECT_THROW(OpenSQLDataSet(rows, "SELECT * FROM BAD"), stop::SilentAbort);
    EXPECT_EQ(recording.openCount(),
              2); // the dataset's connection was closed (reading the settings reopened it)
    EXPECT_EQ(ui.messageTexts(), QStringList{"bad"});
}

TEST_F(SQLHelpersTest, SeparateQueriesBelongToTheCaller)
{
    recording.answer("FROM X", db::ResultSet::fromValues({"A"}, {{1}, {2}}));
    const auto query = OpenQuery("SELECT A FROM X");
    EXPECT_EQ(query->recordCount(), 2);
    EXPECT_EQ(ExecQuery("UPDATE Y SET A=1"), 0);
    EXPECT_EQ(sent(), (QStringList{"SELECT A FROM X", "UPDATE Y SET A=1"}));
}

// An empty text is replaced by the standard message, so the user never faces a blank box. Both
// calls end in SilentAbort, and code after ShowStopError does not run.
TEST_F(SQLHelpersTest, StopBoxes)
{
    EXPECT_THROW(ShowStopError(""), stop::SilentAbort);
    EXPECT_THROW(ShowStopError("Dur"), stop::SilentAbort);
    EXPECT_EQ(ui.messageTexts(), (QStringList{"Program Akışı Durduruldu", "Dur"}));
}

TEST(SQLLiteralsTest, LiteralsOfBothModes)
{
    // The mode is a global that other tests read too, so it is set before each group and left on
    // true at the end.
    SQLServerMode = true;
    EXPECT_EQ(QuotedSQL("O'Neil"), "'O''Neil'");
    EXPECT_EQ(QuotedSQL(""), "''");
    EXPECT_EQ(SQLDateValue(QDateTime(QDate(2024, 3, 14), QTime(15, 30))), "'2024-03-14'");
    // SQL Server gets the month first, so 14 March becomes 03.14.2024; the other mode writes the
    // year first. A plain date value has the same form in both modes and drops the time of day.
    EXPECT_EQ(SQLDateTimeValue(QDateTime(QDate(2024, 3, 14), QTime(9, 5, 7))), "'03.14.2024 09:05:07'");
    EXPECT_EQ(SQLTimeLiteral("hh:nn", QTime(9, 5, 7)), "'09:05'");
    SQLServerMode = false;
    EXPECT_EQ(SQLDateValue(QDate(2024, 3, 14)), "'2024-03-14'");
    EXPECT_EQ(SQLDateTimeValue(QDateTime(QDate(2024, 3, 14), QTime(9, 5, 7))), "'2024-03-14 09:05:07'");
    // The format is followed in SQL Server mode, giving 09:05, but ignored in the other mode,
    // which writes the seconds as well.
    EXPECT_EQ(SQLTimeLiteral("hh:nn", QTime(9, 5, 7)), "'09:05:07'");
    SQLServerMode = true;
}

TEST(SQLLiteralsTest, DateHelpers)
{
    EXPECT_EQ(ParseDDMMYYYY("14.03.2024"), QDate(2024, 3, 14));
    EXPECT_THROW(ParseDDMMYYYY("1x.03.2024"), std::invalid_argument);
    // Digits in the right places are not enough: the day must exist in the calendar, and February
    // has no 31st.
    EXPECT_THROW(ParseDDMMYYYY("31.02.2024"), std::invalid_argument);
    // The pair of Februaries covers a leap and a common year, and December covers the month whose
    // successor lies in the next year.
    EXPECT_EQ(LastDayOfMonth(QDate(2024, 2, 10)), QDate(2024, 2, 29));
    EXPECT_EQ(LastDayOfMonth(QDate(2023, 2, 10)), QDate(2023, 2, 28));
    EXPECT_EQ(LastDayOfMonth(QDate(2023, 12, 1)), QDate(2023, 12, 31));
    EXPECT_EQ(FirstDayOfMonth(QDate(2023, 12, 9)), QDate(2023, 12, 1));
    EXPECT_EQ(FirstDayOfYear(QDate(2023, 12, 9)), QDate(2023, 1, 1));
    EXPECT_EQ(LastDayOfYear(QDate(2023, 2, 9)), QDate(2023, 12, 31));
    QObject object;
    EXPECT_TRUE(HasProperty(&object, "objectName"));
    EXPECT_FALSE(HasProperty(&object, "Caption"));
    EXPECT_FALSE(HasProperty(nullptr, "objectName"));
}

} // namespace
