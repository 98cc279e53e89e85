/*
 * Pins the SQL that BuildQueryFormSql makes from a report statement and the entries of a query
 * form. A request carries the statement, the declared fields, rows of field, lower and upper
 * value, a branch condition, a free condition, and the group and order fields. The builder places
 * the conditions behind WHERE, replaces macros, and throws TQueryFormError on what it refuses.
 * Many checks compare the whole statement with its runs of blanks, so a mere change of spacing in
 * the builder fails here.
 */
#include "reporting/ReportingFixture.h"

#include "core/data/SQLLiterals.h"
#include "reporting/queryform/FilitreSql.h"

namespace {

// The quotes belong to the value: it goes into the statement as it is, in place of BUGUN.
const QString kToday = QStringLiteral("'2024-01-31'");

class FilitreSqlTest : public ReportingFixture
{
protected:
    // The declarations give the type of each field: TUTAR:N takes numbers, TARIH:D dates, and KODU
    // without a suffix text. A row's value is checked and written by that type.
    TQueryFormRequest request(const QString& Sql)
    {
        TQueryFormRequest r;
        r.ReportSql = Sql;
        r.FieldDeclarations = QStringLiteral("{[KODU  ] [>TUTAR:N ] [TARIH:D ]}");
        r.Fields = {QStringLiteral("KODU"), QStringLiteral("TUTAR"), QStringLiteral("TARIH")};
        return r;
    }

    // Gives the statement only. Tests that also look at ConditionsText or OrderBy call the builder
    // themselves.
    QString build(const TQueryFormRequest& Request) { return BuildQueryFormSql(Request, kToday, true).Sql; }
};

TEST_F(FilitreSqlTest, ConditionsGoAfterEveryWhereOfTheReport)
{
    TQueryFormRequest r =
        request(QStringLiteral("SELECT KODU FROM A WHERE X=1 UNION SELECT KODU FROM B WHERE Y=2"));
    // Two bounds make a BETWEEN. It must appear in both halves of the UNION, otherwise the second
    // half would return unfiltered rows.
    r.Rows = {{QStringLiteral("KODU"), QStringLiteral("A1"), QStringLiteral("B9")}};
    EXPECT_EQ(build(r),
              QStringLiteral("SELECT KODU FROM A WHERE (KODU   BETWEEN 'A1' AND 'B9') AND  X=1 UNION "
                             "SELECT KODU FROM B WHERE (KODU   BETWEEN 'A1' AND 'B9') AND  Y=2"));
}

TEST_F(FilitreSqlTest, TypedKindsAndMacros)
{
    TQueryFormRequest r = request(QStringLiteral("SELECT * FROM T WHERE TARIH<=BUGUN AND AD LIKE \"A*\""));
    // A lower bound alone gives >=, an upper bound alone <=. BUGUN is replaced in the row and in
    // the report's own SQL, the decimal comma of 12,5 becomes a point, and "A*" becomes 'A%'.
    r.Rows = {{QStringLiteral("TARIH"), QStringLiteral("BUGUN"), QString()},
              {QStringLiteral("TUTAR"), QString(), QStringLiteral("12,5")}};
    const TQueryFormSql sql = BuildQueryFormSql(r, kToday, true);
    EXPECT_EQ(sql.Sql,
              QStringLiteral("SELECT * FROM T WHERE (TARIH   >= '2024-01-31'    AND  TUTAR   <= 12.5) AND  "
                             "TARIH<='2024-01-31' AND AD LIKE 'A%'"));
    // The text for the reader repeats what was typed, BUGUN and 12,5, and not the values that went
    // into the SQL.
    EXPECT_EQ(sql.ConditionsText, QStringLiteral(" Koşullar : TARIH: BUGUN .. , TUTAR:  .. 12,5, "));
    // Two notations in one row: 05.02.2024 is read day first, as 5 February, and 2024-02-09 as
    // year, month, day.
    r.Rows = {{QStringLiteral("TARIH"), QStringLiteral("05.02.2024"), QStringLiteral("2024-02-09")}};
    EXPECT_TRUE(build(r).contains(SQLDateValue(QDate(2024, 2, 5)) + QStringLiteral(" AND ") +
                                  SQLDateValue(QDate(2024, 2, 9))));
}

TEST_F(FilitreSqlTest, AliasedFieldFiltersThroughItsExpression)
{
    TQueryFormRequest r =
        request(QStringLiteral("SELECT KODU, ISNULL( F.TUTAR , 0 ) AS TUTAR FROM FATURA F WHERE F.SUBEID=1"));
    // SQL does not know a select alias inside WHERE, so the condition must use the expression
    // behind TUTAR. It is written without its inner blanks, as ISNULL(F.TUTAR,0).
    r.Rows = {{QStringLiteral("TUTAR"), QStringLiteral("10"), QString()}};
    EXPECT_TRUE(build(r).contains(QStringLiteral("WHERE (ISNULL(F.TUTAR,0)   >= 10)")))
        << build(r).toStdString();
}

TEST_F(FilitreSqlTest, TypedAttacksStayValuesOrAreRefused)
{
    // A case fills either a row, through field and value, or the free condition in extra. The
    // field expectedPart counts only when refused is false.
    struct Case
    {
        const char* name;
        const char* field;
        const char* value;
        const char* extra;
        bool refused;
        const char* expectedPart;
    };
    // For a text field any input is acceptable as a value, since it ends up inside one literal
    // with its single quotes doubled: x' becomes 'x''. Numbers and dates must be valid as a whole,
    // the field must be in the report's list, and the free condition must be one condition without
    // sub-queries, comments or further statements.
    const Case cases[] = {
        {"quote in text", "KODU", "x\" OR 1=1 --", "", false, "'x\" OR 1=1 --'"},
        {"single quote in text", "KODU", "x' OR '1'='1", "", false, "'x'' OR ''1''=''1'"},
        {"number with condition", "TUTAR", "1 OR 1=1", "", true, ""},
        {"date with text", "TARIH", "BUGUN; DROP TABLE T", "", true, ""},
        {"field not in the list", "SIFRE", "1", "", true, ""},
        {"second statement", "", "", "AND A=1; DROP TABLE T", true, ""},
        {"comment", "", "", "AND A=1 --", true, ""},
        {"sub-query", "", "", "AND A IN (SELECT B FROM C)", true, ""},
        {"forbidden table", "", "", "AND EXISTS USERD", true, ""},
        {"statement without a semicolon", "", "", "AND 1=1 DROP TABLE KART", true, ""},
        {"waitfor", "", "", "AND 1=1 WAITFOR DELAY '0:0:9'", true, ""},
        {"quote inside brackets", "", "", "AND x=[a'b]; DROP TABLE T --'", true, ""},
        {"lower-case sub-query", "", "", "AND A IN (select B FROM C)", true, ""},
        {"connector alone", "", "", "OR", true, ""},
        {"closing the parenthesis", "", "", "AND 1=1) OR (1=1", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQueryFormRequest r = request(QStringLiteral("SELECT * FROM T WHERE 1=1"));
        // An empty field name adds no row, so the free condition is tested alone.
        if (*c.field) r.Rows = {{QString::fromLatin1(c.field), QString::fromLatin1(c.value), QString()}};
        r.ExtraCondition = QString::fromLatin1(c.extra);
        if (c.refused) {
            EXPECT_THROW(build(r), TQueryFormError);
        } else {
            const QString sql = build(r);
            EXPECT_TRUE(sql.contains(QString::fromLatin1(c.expectedPart))) << sql.toStdString();
        }
    }
}

TEST_F(FilitreSqlTest, GuardsWhereAndOrder)
{
    TQueryFormRequest r = request(QStringLiteral("SELECT * FROM CONFIG WHERE 1=1"));
    // The table itself is refused here, even though the request has no entries.
    EXPECT_THROW(build(r), TQueryFormError);
    r = request(QStringLiteral("SELECT * FROM T"));
    r.Rows = {{QStringLiteral("KODU"), QStringLiteral("A"), QString()}};
    // A row needs a WHERE to attach to. Without one the builder throws, because dropping the
    // condition would silently print too many rows.
    EXPECT_THROW(build(r), TQueryFormError);
    // WHERE inside a literal is no place for the conditions.
    r = request(QStringLiteral("SELECT 'WHERE' AS KODU FROM T WHERE A=1"));
    r.Rows = {{QStringLiteral("KODU"), QStringLiteral("A"), QString()}};
    // KODU is the alias of the literal 'WHERE', so the condition compares that literal, while the
    // insertion goes to the real WHERE behind it.
    EXPECT_EQ(build(r), QStringLiteral("SELECT 'WHERE' AS KODU FROM T WHERE ('WHERE'   >= 'A') AND  A=1"));
    // The free condition alone loses its leading connector.
    r = request(QStringLiteral("SELECT * FROM T WHERE A=1"));
    r.ExtraCondition = QStringLiteral("AND KODU LIKE 'AHMET*' AND YASI>21");
    EXPECT_EQ(build(r), QStringLiteral("SELECT * FROM T WHERE (KODU LIKE 'AHMET%' AND YASI>21) AND  A=1"));
}

TEST_F(FilitreSqlTest, TheFreeConditionAndTheBranchKeepTheirParentheses)
{
    TQueryFormRequest r = request(QStringLiteral("SELECT * FROM T WHERE A=1"));
    r.Rows = {{QStringLiteral("KODU"), QStringLiteral("K"), QString()}};
    r.ExtraCondition = QStringLiteral("AND TUTAR > 0 OR 1 = 1");
    // AND binds tighter than OR. Without the inner parentheses, OR 1 = 1 would make the whole
    // condition true and the KODU row would lose its effect.
    EXPECT_EQ(build(r),
              QStringLiteral("SELECT * FROM T WHERE (KODU   >= 'K'   AND (TUTAR > 0 OR 1 = 1)) AND  A=1"));
    r.BranchCondition = QStringLiteral(" (SUBEID=01 OR SUBEID IS NULL OR SUBEID=0) ");
    r.ExtraCondition = QStringLiteral("OR 1 = 1");
    // The row and the free condition share one pair of parentheses, joined to the branch by AND.
    // An OR typed by the user can thus widen the row but never reach past the branch.
    EXPECT_EQ(build(r), QStringLiteral("SELECT * FROM T WHERE ((SUBEID=01 OR SUBEID IS NULL OR SUBEID=0) AND "
                                       "(KODU   >= 'K'   OR (1 = 1))) AND  A=1"));
    r.Rows.clear();
    // With no rows left the typed OR has nothing on its left, so it is dropped and the branch is
    // still joined by AND.
    EXPECT_EQ(build(r),
              QStringLiteral(
                  "SELECT * FROM T WHERE ((SUBEID=01 OR SUBEID IS NULL OR SUBEID=0) AND (1 = 1)) AND  A=1"));
}

TEST_F(FilitreSqlTest, GroupFieldGoesInFrontOfTheOrder)
{
    TQueryFormRequest r = request(QStringLiteral("SELECT * FROM T WHERE A=1 ORDER BY KODU"));
    r.GroupBy = QStringLiteral("TARIH");
    r.OrderBy = QStringLiteral("TUTAR DESC");
    const TQueryFormSql sql = BuildQueryFormSql(r, kToday, true);
    // The order of the request replaces the report's own ORDER BY KODU, and the group field goes
    // first so that rows of one group stay together. The statement separates the two with a comma
    // and a blank, the OrderBy text with a comma alone.
    EXPECT_EQ(sql.Sql, QStringLiteral("SELECT * FROM T WHERE A=1 ORDER BY TARIH, TUTAR DESC"));
    EXPECT_EQ(sql.OrderBy, QStringLiteral("TARIH,TUTAR DESC"));
    r.OrderBy = QStringLiteral("TUTAR; DROP TABLE T");
    EXPECT_THROW(build(r), TQueryFormError);
}

} // namespace
