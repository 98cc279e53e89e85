/*
 * Checks how lists of branch codes become SQL conditions, how the branch globals are cleared and
 * which branches are offered for choice. Lists are comma separated, with or without commas at the
 * edges, and the values end up as quoted literals in the SQL. Field names cannot be quoted as
 * values, so they have to pass a name check first.
 */
#include "core/login/Branches.h"

#include "DataModuleFixture.h"
#include "core/state/ProgramGlobals.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

struct FilterCase
{
    const char* name;
    QString input;
    QString expected;
};

class BranchFilterSQLTest : public ::testing::TestWithParam<FilterCase>
{
};

} // namespace

TEST_P(BranchFilterSQLTest, BuildsTheCodeCondition)
{
    EXPECT_EQ(BranchFilterSQL(GetParam().input), GetParam().expected);
}

// Empty parts are dropped, and when no code is left the condition is " 1=1 ", which lets every row
// through. In the last case the commas split the text into A'B and ') OR 1=1 --; with their quotes
// doubled both stay inside their literals.
INSTANTIATE_TEST_SUITE_P(
    Branches, BranchFilterSQLTest,
    ::testing::Values(
        FilterCase{"Empty", QString(), QStringLiteral(" 1=1 ")},
        FilterCase{"Blanks", QStringLiteral("   "), QStringLiteral(" 1=1 ")},
        FilterCase{"OnlyCommas", QStringLiteral(",,"), QStringLiteral(" 1=1 ")},
        FilterCase{
            "TwoCodesWithEdgeCommas", QStringLiteral(",01,02,"),
            QStringLiteral(" (SUBEID IN (SELECT SUBEID FROM SUBELER WHERE SUBEKODU IN ('01','02') )) ")},
        FilterCase{"OneCodeWithoutCommas", QStringLiteral("01"),
                   QStringLiteral(" (SUBEID IN (SELECT SUBEID FROM SUBELER WHERE SUBEKODU IN ('01') )) ")},
        FilterCase{"QuoteInCodeIsDoubled", QStringLiteral(",A'B,') OR 1=1 --,"),
                   QStringLiteral(" (SUBEID IN (SELECT SUBEID FROM SUBELER WHERE SUBEKODU IN "
                                  "('A''B',''') OR 1=1 --') )) ")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LikeFilterSQL, OneLikePerValueThenRowsWithoutAValue)
{
    const QString expected = QStringLiteral("(F LIKE '%A%') OR (F LIKE '%B%') OR  ISNULL(F,'')=''");
    EXPECT_EQ(LikeFilterSQL(QStringLiteral(",A,B,"), QStringLiteral("F")), expected);
    EXPECT_EQ(LikeFilterSQL(QStringLiteral("A,B"), QStringLiteral("F")), expected);
    // Without values the result is empty, not a condition that is true, so a caller must not
    // append it after AND unchecked.
    EXPECT_EQ(LikeFilterSQL(QString(), QStringLiteral("F")), QString());
    EXPECT_EQ(LikeFilterSQL(QStringLiteral(","), QStringLiteral("F")), QString());
    EXPECT_EQ(LikeFilterSQL(QStringLiteral("O'K"), QStringLiteral("[T].[OZEL KOD]")),
              QStringLiteral("([T].[OZEL KOD] LIKE '%O''K%') OR  ISNULL([T].[OZEL KOD],'')=''"));
}

// One or two name parts are accepted, with or without brackets; three parts, a leading digit or an
// unpaired bracket raise an exception instead of returning a text.
TEST(LikeFilterSQL, RefusesAFieldThatIsNoColumnName)
{
    for (const char* field : {"", "F) OR (1=1", "F;DROP TABLE X", "[F]]", "1F", "F--", "A.B.C"})
        EXPECT_THROW(LikeFilterSQL(QStringLiteral("A"), QString::fromUtf8(field)), std::invalid_argument)
            << field;
    EXPECT_TRUE(IsColumnName(QStringLiteral("USERD.OZELKOD")));
}

TEST(BranchState, ClearingEmptiesEveryPartAndOpensTheFilter)
{
    UserBranchId = QStringLiteral("3");
    UserBranchCode = QStringLiteral("01");
    UserBranchCodes = QStringLiteral(",01,");
    UserIdNumber = 5;
    BranchFilter = QStringLiteral(" (SUBEID=03) ");
    ClearBranchState();
    EXPECT_TRUE(UserBranchId.isEmpty());
    EXPECT_TRUE(UserBranchCode.isEmpty());
    EXPECT_TRUE(UserBranchCodes.isEmpty());
    EXPECT_EQ(UserIdNumber, 0);
    // The filter becomes a true condition and not an empty text, so it still fits behind a WHERE.
    EXPECT_EQ(BranchFilter, QStringLiteral("1=1"));
}

TEST(BranchNames, ListsTheUsersBranchesAndKeepsTheCaptionWithoutAChoice)
{
    DataModuleFixture fixture;
    db::RecordingBackend& recording = fixture.useRecordedSqlServer();
    UserBranchCodes = QStringLiteral(",01,02,");
    // With no choice made, the caption that was passed in comes back unchanged.
    EXPECT_EQ(BranchNames(QStringLiteral(",01,")), QStringLiteral(",01,"));
    UserBranchCodes.clear();
    BranchNames(QString());
    QStringList selects;
    // The recording also holds statements from connecting, so the ones about branches are picked
    // out by table name.
    for (const QString& sql : recording.statements())
        if (sql.contains(QStringLiteral("SUBELER"))) selects << sql;
    ASSERT_EQ(selects.size(), 2);
    EXPECT_EQ(selects[0], QStringLiteral("SELECT SUBEKODU+' '+SUBEADI FROM SUBELER WHERE "
                                         "CHARINDEX(','+SUBEKODU+',',',01,02,')>0"));
    // A user without branch codes is offered all branches, since the WHERE part is left out.
    EXPECT_EQ(selects[1], QStringLiteral("SELECT SUBEKODU+' '+SUBEADI FROM SUBELER "));
}
