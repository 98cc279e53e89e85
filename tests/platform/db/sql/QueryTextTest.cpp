/*
 * Compares two rules that decide from the start of a text whether it is a query. Each row holds
 * one text and both expected answers, because the rules differ in how far in the keyword may stand
 * and in letter case.
 */
#include "platform/db/sql/QueryText.h"

#include <gtest/gtest.h>

namespace {

struct QueryCase
{
    const char* name;
    const char* text;
    bool dataModuleQuery;
    bool selectOrTransform;
};

// Positions count from 1. Three blanks put SELECT at the fourth, which only isSelectOrTransform
// accepts; TRANSFORM may start as late as the ninth. Comments are not skipped: the SELECT right
// after the two dashes is at position 3 and counts.
const QueryCase cases[] = {
    {"SelectAtStart", "SELECT * FROM T", true, true},
    {"SelectAtThirdPosition", "  SELECT 1", true, true},
    {"SelectAtFourthPosition", "   SELECT 1", false, true},
    {"SelectAtFifthPosition", "    SELECT 1", false, false},
    {"LowerCaseSelect", "select 1", false, true},
    {"TransformAtNinthPosition", "        TRANSFORM SUM(A) SELECT B FROM T PIVOT C", false, true},
    {"TransformAtTenthPosition", "         TRANSFORM SUM(A) SELECT B FROM T PIVOT C", false, false},
    {"UpdateWithSubquery", "UPDATE T SET A=(SELECT 1)", false, false},
    {"SelectAfterCommentMarks", "--SELECT\n SELECT 1", true, true},
    {"Empty", "", false, false},
};

class QueryTextTest : public testing::TestWithParam<QueryCase>
{
};

TEST_P(QueryTextTest, DataModuleAndQueryWindowRules)
{
    const QueryCase& c = GetParam();
    EXPECT_EQ(db::isQueryText(QString::fromUtf8(c.text)), c.dataModuleQuery);
    EXPECT_EQ(db::isSelectOrTransform(QString::fromUtf8(c.text)), c.selectOrTransform);
}

// The name becomes part of the test name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Texts, QueryTextTest, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<QueryCase>& info) { return info.param.name; });

} // namespace
