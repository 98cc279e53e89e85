/*
 * Tests the filter language that a dataset applies to its records in memory. A filter goes through
 * three steps: the constructor parses the text and reports syntax errors, bind() resolves field
 * names and literals against a schema, and matches() judges one record. A small in-memory table
 * plays both schema and record, and most tests list expressions with the row numbers they should
 * let through. Those numbers count from 1, and all of them refer to the same four sample rows.
 */
#include "platform/db/dataset/LocalFilter.h"
#include "platform/db/DbError.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

using db::FieldKind;
using db::FilterOption;
using db::FilterOptions;
using db::LocalFilter;

struct Column
{
    QString name;
    FieldKind kind;
};

// A small table that the filter reads one record at a time.
class Table : public db::FilterSchema, public db::FilterRecord
{
public:
    Table(std::vector<Column> columns, std::vector<QVariantList> rows)
        : m_columns(std::move(columns)), m_rows(std::move(rows))
    {
    }

    // Ignores case, so "kod" finds KOD, and returns -1 for an unknown name, which is how binding
    // learns that a field does not exist.
    int fieldIndex(const QString& name) const override
    {
        for (std::size_t i = 0; i < m_columns.size(); ++i)
            if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
        return -1;
    }
    FieldKind fieldKind(int index) const override { return m_columns.at(index).kind; }
    // Reads from the row that matchingRows() has selected, so the result depends on m_row.
    QVariant value(int index) const override { return m_rows.at(m_row).at(index); }

    // Numbers (1-based) of the rows the filter lets through.
    std::set<int> matchingRows(const QString& expression, FilterOptions options = {})
    {
        LocalFilter filter(expression);
        // Binding has to come before matches(), which throws on an unbound filter.
        filter.bind(*this);
        return matchingRows(filter, options);
    }

    // Takes a filter that is already bound, so that a test can bind it once more to another table
    // and reuse it.
    std::set<int> matchingRows(const LocalFilter& filter, FilterOptions options = {})
    {
        std::set<int> rows;
        // The member itself is the loop counter, because value() looks at it during matches(). It
        // ends one past the last row, and the next call starts it at 0 again.
        for (m_row = 0; m_row < m_rows.size(); ++m_row)
            if (filter.matches(*this, options)) rows.insert(int(m_row) + 1);
        return rows;
    }

private:
    std::vector<Column> m_columns;
    std::vector<QVariantList> m_rows;
    std::size_t m_row = 0;
};

// Builds a date-time from plain numbers; without a time it means midnight.
QDateTime at(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// Row 3 is null in all columns but KOD and ADI, and row 4 has a null KOD. The first two NO values
// are 2^53 + 1 and 2^53, which become equal once converted to double. ADI holds both dotted and
// dotless I, in capital and small letters.
Table sampleTable()
{
    const QVariant null;
    return Table({{"KOD", FieldKind::String},
                  {"ADI", FieldKind::String},
                  {"ADET", FieldKind::Integer},
                  {"TUTAR", FieldKind::Float},
                  {"AKTIF", FieldKind::Boolean},
                  {"TARIH", FieldKind::DateTime},
                  {"GUN", FieldKind::Date},
                  {"ADI SOYADI", FieldKind::Memo},
                  {"NO", FieldKind::LargeInt}},
                 {
                     {"A1", "Ilık", 5, 10.5, true, at(2024, 12, 31, 10), QDate(2024, 12, 31), "Ali Veli",
                      qlonglong(9007199254740993)},
                     {"a2", "istanbul", 12, 0.1, false, at(2025, 1, 1), QDate(2025, 1, 1), "Ayşe O'Neil",
                      qlonglong(9007199254740992)},
                     {"O'B", "İzmir", null, null, null, null, null, null, null},
                     {null, "ıspanak", -3, 2.25, true, at(2024, 6, 15, 8, 30), QDate(2024, 6, 15),
                      "Şule Çelik", qlonglong(1)},
                 });
}

struct FilterCase
{
    const char* expression;
    std::set<int> rows;
};

// Runs each expression on the sample table. A DbError is turned into a failure for that
// expression, so the remaining ones are still checked.
void expectRows(const std::vector<FilterCase>& cases, FilterOptions options)
{
    Table table = sampleTable();
    for (const FilterCase& c : cases) {
        try {
            EXPECT_EQ(table.matchingRows(QString::fromUtf8(c.expression), options), c.rows) << c.expression;
        } catch (const db::DbError& e) {
            ADD_FAILURE() << c.expression << ": " << e.what();
        }
    }
}

// The field's kind decides how a literal is read: '12' is a number beside ADET, and '31.12.2024'
// is midnight of that day beside TARIH, so row 1 at 10:00 passes ">=". Comparing NO as floating
// point would let row 2 match 9007199254740993 as well.
TEST(LocalFilterTest, ComparesByFieldKind)
{
    expectRows(
        {
            {"KOD = 'A1'", {1}},
            {"kod = 'A1'", {1}},
            {"KOD = 'a1'", {}},
            {"KOD = 'O''B'", {3}},
            {"KOD = N'A1'", {1}},
            {"ADET = 5", {1}},
            {"ADET = '12'", {2}},
            {"ADET > 4", {1, 2}},
            {"ADET < 0", {4}},
            {"ADET = -3", {4}},
            {"ADET >= 5 AND ADET <= 12", {1, 2}},
            {"ADET != 5", {2, 4}},
            {"TUTAR = 10.5", {1}},
            {"TUTAR > 0.1", {1, 4}},
            {"TUTAR < ADET", {2}},
            {"NO = 9007199254740993", {1}},
            {"NO > 9007199254740992", {1}},
            {"AKTIF = TRUE", {1, 4}},
            {"AKTIF = 0", {2}},
            {"AKTIF = 'False'", {2}},
            {"TARIH >= '31.12.2024'", {1, 2}},
            {"TARIH = '2024-12-31 10:00'", {1}},
            {"TARIH < '2024-12-31'", {4}},
            {"GUN = '31.12.2024'", {1}},
            {"GUN <= TARIH", {1, 2, 4}},
            {"GUN > TARIH", {}},
            {"[ADI SOYADI] = 'Ayşe O''Neil'", {2}},
            {"1 = 1", {1, 2, 3, 4}},
        },
        {});
}

TEST(LocalFilterTest, TextsOrderInTheTurkishAlphabet)
{
    // ı < i, and the capitals İ and I sort with i and ı.
    expectRows(
        {
            {"ADI >= 'i'", {2, 3}},
            {"ADI < 'i'", {1, 4}},
            {"ADI < 'j'", {1, 2, 3, 4}},
        },
        {});
}

// A comparison with null is neither true nor false, and NOT keeps it so; only rows that come out
// true pass. A false side still settles an AND: for row 3, ADET = 5 is unknown but KOD = 'x' is
// false, so the negated whole is true.
TEST(LocalFilterTest, NullsAreUnknownAsInSql)
{
    expectRows(
        {
            {"ADET IS NULL", {3}},
            {"ADET IS NOT NULL", {1, 2, 4}},
            {"NOT ADET IS NULL", {1, 2, 4}},
            {"KOD <> 'A1'", {2, 3}},
            {"NOT ADET = 5", {2, 4}},
            {"NOT (ADET = 5 OR ADET = 12)", {4}},
            {"ADET = 5 OR ADET <> 5", {1, 2, 4}},
            {"NOT (ADET = 5 AND KOD = 'x')", {1, 2, 3, 4}},
            {"KOD = NULL", {}},
            {"KOD <> NULL", {}},
            {"NULL IS NULL", {1, 2, 3, 4}},
        },
        {});
}

// AND binds tighter than OR. Without parentheses row 1 passes on KOD = 'A1' alone; with them its
// ADET of 5 fails "> 10".
TEST(LocalFilterTest, CombinesConditions)
{
    expectRows(
        {
            {"ADET = 5 OR KOD = 'a2'", {1, 2}},
            {"(KOD = 'A1' OR KOD = 'a2') AND ADET > 10", {2}},
            {"KOD = 'A1' OR KOD = 'a2' AND ADET > 10", {1, 2}},
            {"NOT NOT ADET = 5", {1}},
            {"((ADET = 5))", {1}},
        },
        {});
}

// There are two wildcard forms. LIKE takes % and _, while = and <> take a closing * as a prefix
// match, on whichever side the literal stands. The star means nothing special to LIKE, so LIKE
// 'A*' finds no row. Nulls match neither '*' nor its negation.
TEST(LocalFilterTest, PatternsAndPrefixes)
{
    expectRows(
        {
            {"KOD LIKE 'A%'", {1}},
            {"KOD LIKE '_2'", {2}},
            {"KOD NOT LIKE 'A%'", {2, 3}},
            {"ADI LIKE '%an%'", {2, 4}},
            {"ADI LIKE '%k'", {1, 4}},
            {"ADI LIKE 'İ%r'", {3}},
            {"ADI LIKE '%'", {1, 2, 3, 4}},
            {"ADET LIKE '1%'", {2}},
            {"[ADI SOYADI] = 'A*'", {1, 2}},
            {"'A*' = [ADI SOYADI]", {1, 2}},
            {"[ADI SOYADI] <> 'A*'", {4}},
            {"[ADI SOYADI] = '*'", {1, 2, 4}},
            {"[ADI SOYADI] LIKE 'A*'", {}},
        },
        {});
}

TEST(LocalFilterTest, CaseInsensitiveTextsFoldTurkishLetters)
{
    expectRows(
        {
            {"KOD = 'a1'", {1}},
            {"ADI = 'ILIK'", {1}},
            {"ADI = 'İSTANBUL'", {2}},
            {"ADI = 'ISTANBUL'", {}},
            {"ADI LIKE 'İZ%'", {3}},
            {"ADI LIKE 'I%'", {1, 4}},
            {"[ADI SOYADI] = 'şu*'", {4}},
            {"KOD <> 'a1'", {2, 3}},
        },
        FilterOption::CaseInsensitive);
}

// A blank filter can be bound and used like any other, so callers need no special case.
TEST(LocalFilterTest, BlankExpressionLetsEverythingThrough)
{
    EXPECT_TRUE(LocalFilter("  ").isEmpty());
    Table table = sampleTable();
    EXPECT_EQ(table.matchingRows(""), (std::set<int>{1, 2, 3, 4}));
}

struct SyntaxErrorCase
{
    const char* expression;
    // Counted from 1. An expression that stops too early reports the place just past its end: "KOD
    // = " has six characters and gives 7. An unclosed quote or bracket reports where it was
    // opened.
    int position;
};

// The constructor alone must throw, with no table bound, and the message has to carry both the
// position and the whole expression.
TEST(LocalFilterTest, SyntaxErrorsGiveThePosition)
{
    const std::vector<SyntaxErrorCase> cases = {
        {"KOD = ", 7},          {"KOD = 'abc", 7},         {"(KOD = 'A1'", 12},    {"KOD 'A1'", 5},
        {"KOD = 'A1' AND", 15}, {"ADET IS 5", 9},          {"KOD = 'A1' XOR", 12}, {"[KOD = 1", 1},
        {"KOD = @x", 7},        {"ADET = 1.2.3", 8},       {"KOD ; 1", 5},         {"AND = 1", 1},
        {"KOD = 'A1')", 11},    {"ADET = 5 ADET = 6", 10}, {"[] = 1", 1},
    };
    for (const SyntaxErrorCase& c : cases) {
        try {
            LocalFilter filter(c.expression);
            ADD_FAILURE() << c.expression << ": no error";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("position %1").arg(c.position))) << e.what();
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.expression))) << e.what();
        }
    }
}

// 150 levels have to work and 100000 have to end in a DbError, so the limit lies in between.
// Repeated NOT counts as nesting just as parentheses do.
TEST(LocalFilterTest, DeepNestingIsRefused)
{
    Table table = sampleTable();
    EXPECT_EQ(table.matchingRows(QString("(").repeated(150) + "ADET = 5" + QString(")").repeated(150)),
              std::set<int>{1});
    EXPECT_THROW(LocalFilter(QString("NOT ").repeated(100000) + "ADET = 5"), db::DbError);
    EXPECT_THROW(LocalFilter(QString("(").repeated(100000)), db::DbError);
}

// Length is not depth: a chain of 44000 conditions has to work even though far less nesting is
// refused. Any code that walks the parsed filter must therefore not go one level deeper for each
// link of a chain.
TEST(LocalFilterTest, LongChainsBindAndMatch)
{
    Table table = sampleTable();
    // Row 1 has ADET 5, row 3 a null ADET.
    EXPECT_EQ(table.matchingRows(QString("ADET = 5 AND ").repeated(44000) + "KOD = 'A1'"), std::set<int>{1});
    EXPECT_EQ(table.matchingRows(QString("ADET = 7 OR ").repeated(44000) + "ADET = 12"), std::set<int>{2});
    // AND groups first, so row 1 passes on the opening ADET = 5 and row 2 on the final ADET = 12
    // AND KOD = 'a2'; the pairs in the middle contradict themselves.
    EXPECT_EQ(table.matchingRows(QString("ADET = 5 OR ADET = 12 AND ").repeated(2000) + "KOD = 'a2'"),
              (std::set<int>{1, 2}));
    // For row 1 each NOT flips the result, and 60 flips bring it back to true. Rows 2 and 4 fail
    // ADET = 5, so the outermost AND is false and its negation true.
    EXPECT_EQ(table.matchingRows(QString("NOT (ADET = 5 AND ").repeated(60) + "ADET = 5" +
                                 QString(")").repeated(60)),
              (std::set<int>{1, 2, 4}))
        << "row 3's null stays unknown under every NOT";
}

// The first condition is valid, but one unknown name is enough to leave the whole filter unbound.
TEST(LocalFilterTest, BindingNamesTheUnknownField)
{
    Table table = sampleTable();
    LocalFilter filter("KOD = 'A1' AND NOPE = 1");
    try {
        filter.bind(table);
        FAIL() << "no error";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::DbErrorKind::MissingColumn);
        EXPECT_TRUE(e.text().contains("'NOPE'")) << e.what();
    }
    EXPECT_FALSE(filter.isBound());
    // An unbound filter refuses to judge a record instead of letting it through or hiding it.
    EXPECT_THROW(filter.matches(table), db::DbError);
}

// These texts parse without error; whether a literal suits a field is known only once bind()
// supplies the field's kind. The third case has the literal on the left, so both operand orders
// are checked.
TEST(LocalFilterTest, LiteralsThatDoNotFitTheFieldAreErrors)
{
    Table table = sampleTable();
    for (const char* expression : {"ADET = 'abc'", "GUN = '32.13.2024'", "'x' < TARIH"}) {
        LocalFilter filter(expression);
        EXPECT_THROW(filter.bind(table), db::DbError) << expression;
    }
    // The loop above has shown that this expression throws, so only the message is examined here.
    // Position 8 is the opening quote of the literal.
    LocalFilter filter("ADET = 'abc'");
    try {
        filter.bind(table);
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.text().contains("'ADET'")) << e.what();
        EXPECT_TRUE(e.text().contains("position 8")) << e.what();
    }
}

// The second table swaps the two columns and makes ADET a text, so both the remembered indexes and
// the converted literal 5 must be replaced. Keeping either would compare the wrong column or the
// wrong type.
TEST(LocalFilterTest, RebindingFollowsTheNewColumns)
{
    LocalFilter filter("ADET = 5 AND [ADI SOYADI] = 'A*'");
    Table first = sampleTable();
    filter.bind(first);
    EXPECT_EQ(first.matchingRows(filter), (std::set<int>{1}));

    Table second({{"ADI SOYADI", FieldKind::String}, {"ADET", FieldKind::String}},
                 {{"Ahmet", "5"}, {"Veli", "5"}, {"Ali", "6"}, {"Ali", "x"}});
    filter.bind(second);
    EXPECT_EQ(second.matchingRows(filter), (std::set<int>{1}));
}

} // namespace

namespace {

// NOT IN with a null in the list passes no row: for ADET 12, "not 5" is true but "not null" is
// unknown. BETWEEN includes both ends and claims the first AND after it, so a later AND starts a
// new condition; row 1 lies within the dates but fails ADET > 5.
TEST(LocalFilterTest, ValueListsAndRanges)
{
    expectRows(
        {
            {"ADET IN (5, 12)", {1, 2}},
            {"ADET NOT IN (5, 12)", {4}},
            {"KOD IN ('A1','O''B')", {1, 3}},
            {"ADET IN (5, NULL)", {1}},
            {"ADET NOT IN (5, NULL)", {}},
            {"ADET BETWEEN 0 AND 12", {1, 2}},
            {"ADET NOT BETWEEN 0 AND 10", {2, 4}},
            {"TARIH BETWEEN '2024-12-31' AND '2025-01-01' AND ADET > 5", {2}},
            {"GUN BETWEEN '01.06.2024' AND '31.12.2024'", {1, 4}},
        },
        {});
}

// Lists accept literals only, in parentheses and at least one, and BETWEEN insists on AND.
// matchingRows() parses and binds, so the error may come from either step.
TEST(LocalFilterTest, ValueListsTakeOnlyValues)
{
    for (const char* expression :
         {"KOD IN (SELECT KOD FROM T)", "KOD IN (ADI)", "KOD IN ()", "KOD IN 'A1'", "ADET BETWEEN 1 OR 2"}) {
        Table table = sampleTable();
        EXPECT_THROW(table.matchingRows(QString::fromUtf8(expression)), db::DbError) << expression;
    }
}

} // namespace
