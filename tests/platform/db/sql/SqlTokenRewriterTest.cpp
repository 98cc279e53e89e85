/*
 * Pins the translation of T-SQL idioms into SQLite statements. A table of statement pairs covers
 * each idiom as well as look-alikes that must come back unchanged. The remaining tests nest calls
 * thousands deep, to show that the rewriter refuses what is too deep instead of exhausting the
 * stack, and that its work grows with the number of tokens and not with its square. The work is
 * measured through the optional visit counter, so no clock is involved.
 */
#include "platform/db/sql/SqlTokenRewriter.h"

#include "platform/db/DbError.h"
#include "platform/db/sql/SqlTokenizer.h"

#include <gtest/gtest.h>

namespace {

struct RewriteCase
{
    const char* name;
    const char* tsql;
    const char* sqlite;
};

// TOP becomes a LIMIT at the end of its own SELECT: before the closing parenthesis of a subquery
// or before the semicolon. CHARINDEX swaps its arguments because INSTR takes the searched text
// first, and it stays as it is with a start position, for which INSTR has no argument. Removing a
// hint also removes the blank before it. Keywords match in either letter case, but İSNULL with a
// dotted capital is a different word.
const RewriteCase cases[] = {
    {"NoLockAfterTable", "SELECT TARIH FROM PTARIH WITH (NOLOCK)", "SELECT TARIH FROM PTARIH"},
    {"NoLockWithoutBlank", "SELECT * FROM [LOG] WITH(NOLOCK) WHERE 1=1", "SELECT * FROM [LOG] WHERE 1=1"},
    {"BareNoLock", "SELECT * FROM USERD (NOLOCK) WHERE KODU='A'", "SELECT * FROM USERD WHERE KODU='A'"},
    {"NoLockAndIndex", "SELECT * FROM X WITH(NOLOCK, INDEX=IX_A) ORDER BY A", "SELECT * FROM X ORDER BY A"},
    {"IndexOnly", "SELECT * FROM X WITH (INDEX(IX_A))", "SELECT * FROM X"},
    {"TopToLimit", "SELECT TOP 1 ID FROM LOCATIONS WHERE REFTYPE = 2",
     "SELECT ID FROM LOCATIONS WHERE REFTYPE = 2 LIMIT 1"},
    {"TopInParentheses", "SELECT TOP (5) A FROM T ORDER BY A", "SELECT A FROM T ORDER BY A LIMIT 5"},
    {"DistinctTop", "SELECT DISTINCT TOP 3 A FROM T", "SELECT DISTINCT A FROM T LIMIT 3"},
    {"TopInSubquery", "SELECT * FROM A WHERE ID IN (SELECT TOP 2 ID FROM B) AND X=1",
     "SELECT * FROM A WHERE ID IN (SELECT ID FROM B LIMIT 2) AND X=1"},
    {"TopBeforeSemicolon", "SELECT TOP 1 A FROM T; SELECT 2", "SELECT A FROM T LIMIT 1; SELECT 2"},
    {"TopPercentDropped", "SELECT TOP 100 PERCENT A FROM T", "SELECT A FROM T"},
    {"NationalLiteral", "UPDATE T SET A=N'Şişli' WHERE B=n'x'", "UPDATE T SET A='Şişli' WHERE B='x'"},
    {"IsNullFunction", "SELECT ISNULL(ADI,KODU) AS ADI FROM [USER] WHERE X IS NULL",
     "SELECT IFNULL(ADI,KODU) AS ADI FROM [USER] WHERE X IS NULL"},
    {"CharIndexSwapsArguments", "SELECT CHARINDEX('a', ISNULL(B,'')) FROM T",
     "SELECT INSTR(IFNULL(B,''),'a') FROM T"},
    {"CharIndexWithStartKept", "SELECT CHARINDEX('a', B, 2) FROM T", "SELECT CHARINDEX('a', B, 2) FROM T"},
    {"DoubleDotQualifier", "SELECT * FROM DIVEROVIVI..LANGCODE", "SELECT * FROM DIVEROVIVI.LANGCODE"},
    {"DboQualifier", "SELECT * FROM AUTOLOG.DBO.LOGS A JOIN dbo.CONFIG C ON 1=1",
     "SELECT * FROM AUTOLOG.LOGS A JOIN CONFIG C ON 1=1"},
    {"Identity", "SELECT @@IDENTITY", "SELECT last_insert_rowid()"},
    {"NothingInsideLiterals", "SELECT 'TOP 1 WITH(NOLOCK) ISNULL( N''x'' X..Y' FROM T",
     "SELECT 'TOP 1 WITH(NOLOCK) ISNULL( N''x'' X..Y' FROM T"},
    {"NothingInsideComments", "--- TOP 1 ISNULL(\nSELECT 1", "--- TOP 1 ISNULL(\nSELECT 1"},
    {"NothingInsideQuotedNames", "SELECT [ISNULL] FROM \"TOP\"", "SELECT [ISNULL] FROM \"TOP\""},
    {"PlainStatementKept", "SELECT VALUESTR FROM CONFIG WHERE PROGNAME='HOTEL' AND KEYNAME='Şube (İç)'",
     "SELECT VALUESTR FROM CONFIG WHERE PROGNAME='HOTEL' AND KEYNAME='Şube (İç)'"},
    {"IdiomLettersInsideWordsKept", "SELECT TOPLAM, DBOYUT, KAYITN FROM T WHERE INDEXNO=1 -- N'",
     "SELECT TOPLAM, DBOYUT, KAYITN FROM T WHERE INDEXNO=1 -- N'"},
    {"IdiomsInOtherLetterCase", "select top 1 a from t with(nolock) where isnull(b,'')=n'x'",
     "select a from t where IFNULL(b,'')='x' LIMIT 1"},
    {"DottedCapitalIdiom", "SELECT İSNULL(A,1) FROM T", "SELECT İSNULL(A,1) FROM T"},
    {"CommonTableExpressionKept", "WITH X AS (SELECT 1 AS A) SELECT * FROM X",
     "WITH X AS (SELECT 1 AS A) SELECT * FROM X"},
};

class SqlTokenRewriterTest : public ::testing::TestWithParam<RewriteCase>
{
};

TEST_P(SqlTokenRewriterTest, RewritesOnlyTheMechanicalIdioms)
{
    // Both sides are compared as UTF-8 bytes, so Turkish letters in literals must survive the
    // round trip.
    EXPECT_EQ(db::rewriteTSqlForSqlite(QString::fromUtf8(GetParam().tsql)).toStdString(), GetParam().sqlite);
}

INSTANTIATE_TEST_SUITE_P(Idioms, SqlTokenRewriterTest, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

TEST(SqlTokenRewriterDepth, DeepNestingIsRefusedNotOverflowed)
{
    // Far beyond the depth bound. Together with the 50 levels of the next test this fixes the
    // bound only loosely: 50 must pass and 13000 must not.
    const int levels = 13000;
    QString sql = QStringLiteral("SELECT ");
    for (int i = 0; i < levels; ++i)
        sql += QStringLiteral("CHARINDEX('a', ");
    sql += QStringLiteral("B");
    for (int i = 0; i < levels; ++i)
        sql += QLatin1Char(')');
    // A DbError can be handled by the caller, whereas a stack overflow from recursion would end
    // the whole process.
    EXPECT_THROW(db::rewriteTSqlForSqlite(sql), db::DbError);
}

// The expected text is built along with the input. With two levels, CHARINDEX('a', CHARINDEX('a',
// B)) becomes INSTR(INSTR(B,'a'),'a').
TEST(SqlTokenRewriterDepth, NestingWithinTheBoundIsRewritten)
{
    QString sql = QStringLiteral("SELECT ");
    QString expected = sql;
    const int levels = 50;
    for (int i = 0; i < levels; ++i) {
        sql += QStringLiteral("CHARINDEX('a', ");
        expected += QStringLiteral("INSTR(");
    }
    sql += QStringLiteral("B");
    expected += QStringLiteral("B");
    for (int i = 0; i < levels; ++i) {
        sql += QLatin1Char(')');
        // The swap moves the literal behind the nested call, so each closing parenthesis of the
        // input brings its 'a' along here.
        expected += QStringLiteral(",'a')");
    }
    EXPECT_EQ(db::rewriteTSqlForSqlite(sql), expected);
}

namespace {

// One way of nesting; an empty close leaves every level open to the end of the statement.
struct NestingCase
{
    const char* name;
    const char* open; // repeated, then "B", then close repeated
    const char* close;
};

} // namespace

class SqlTokenRewriterWork : public ::testing::TestWithParam<NestingCase>
{
};

// Calls that are not rewritten (a start position, a hint list never closed) nest without
// the depth bound; each level must not scan the rest of the statement again.
TEST_P(SqlTokenRewriterWork, DeepUnrewrittenNestingStaysLinear)
{
    const NestingCase& c = GetParam();
    const int levels = 5000;
    QString sql = QStringLiteral("SELECT ");
    for (int i = 0; i < levels; ++i)
        sql += QString::fromUtf8(c.open);
    sql += QStringLiteral("B");
    for (int i = 0; i < levels; ++i)
        sql += QString::fromUtf8(c.close);
    // Lives outside the try block, so the count can still be read when the rewriter throws.
    qsizetype visits = 0;
    // Refusing the statement is as good as rewriting it here; only the work done until then
    // matters.
    try {
        db::rewriteTSqlForSqlite(sql, &visits);
    } catch (const db::DbError&) {
    }
    // Scanning the rest again at each of 5000 levels would take about 5000 * 5000 / 2 = 12.5
    // million visits even with one token a level. The bound of four visits a token leaves room for
    // a few passes but not for that.
    EXPECT_LE(visits, 4 * db::tokenizeSql(sql).size());
}

// The shapes mix closed and unclosed calls and hints, as the search for a closing parenthesis or
// an argument can go wrong in each separately.
INSTANTIATE_TEST_SUITE_P(Shapes, SqlTokenRewriterWork,
                         ::testing::Values(NestingCase{"CharIndexWithStart", "CHARINDEX('a', ", ", 1)"},
                                           NestingCase{"CharIndexWithStartUnclosed", "CHARINDEX('a', ", ""},
                                           NestingCase{"BareHint", "(NOLOCK ", ")"},
                                           NestingCase{"BareHintUnclosed", "(NOLOCK ", ""},
                                           NestingCase{"WithHint", "WITH(NOLOCK, ", ")"},
                                           NestingCase{"CharIndexAroundHints", "CHARINDEX((NOLOCK ", ", 1)"}),
                         [](const auto& info) { return std::string(info.param.name); });
