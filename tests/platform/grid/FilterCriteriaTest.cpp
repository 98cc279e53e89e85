/*
 * Checks the filter model in three stages: criteria trees turned into text and parsed back,
 * filter-row input turned into typed conditions, and criteria evaluated against dataset rows. The
 * text form links them, as tests compare filterText or feed setFilterText. Refused input throws,
 * FilterTextError for filter texts and FilterInputError for typed cell texts, and a refused filter
 * text leaves the criteria as they were. The evaluation tests need the rooms of the fixture; the
 * others run without a database.
 */
#include "platform/grid/filter/FilterCriteria.h"
#include "GridFixture.h"
#include "platform/grid/filter/FilterEvaluator.h"
#include "platform/grid/filter/FilterRowInput.h"

#include <QDate>

namespace {

using grid::FilterBoolOperator;
using grid::FilterCriteria;
using grid::FilterOperator;

TEST(FilterCriteria, TextFormRoundTripsTypedValuesAndNesting)
{
    FilterCriteria criteria;
    criteria.root.addItem("KODU", FilterOperator::Equal, {QString("O'Neil")});
    criteria.root.addItem("FIYAT", FilterOperator::Between, {12.5, 100});
    // addList returns a reference into the tree, so the items below become children of this group.
    grid::FilterList& list = criteria.root.addList(FilterBoolOperator::NotOr);
    list.addItem("GIRIS", FilterOperator::Less, {QDate(2024, 2, 1)});
    list.addItem("GIRIS", FilterOperator::Equal, {QVariant()});
    list.addItem("KAT", FilterOperator::InList, {1, 3});
    criteria.root.addItem("AKTIF", FilterOperator::NotEqual, {true});
    criteria.root.addItem("TS", FilterOperator::GreaterEqual, {QDateTime(QDate(2024, 5, 6), QTime(6, 6, 0))});

    const QString text = criteria.filterText();
    EXPECT_EQ(text, "[KODU] = 'O''Neil' AND [FIYAT] BETWEEN 12.5 AND 100 AND NOT ([GIRIS] < #2024-02-01# OR "
                    "[GIRIS] = NULL OR [KAT] IN (1, 3)) AND [AKTIF] <> True AND "
                    "[TS] >= #2024-05-06T06:06:00.000#");

    FilterCriteria back;
    back.setFilterText(text);
    EXPECT_EQ(back.filterText(), text);
    // Two items, the nested group and two more items: the three conditions in the group do not
    // count here, and the group sits at index 2.
    ASSERT_EQ(back.root.count(), 5);
    const auto* nested = static_cast<const grid::FilterList*>(back.root.at(2));
    ASSERT_TRUE(nested->isList());
    EXPECT_EQ(nested->boolOperator, FilterBoolOperator::NotOr);
    const auto* date = static_cast<const grid::FilterItem*>(nested->at(0));
    EXPECT_EQ(date->value().typeId(), QMetaType::QDate);
    const auto* range = static_cast<const grid::FilterItem*>(back.root.at(1));
    EXPECT_EQ(range->values.at(0).typeId(), QMetaType::Double);
    // 100 went in as an int and returns as a 64-bit integer, as the text has no fraction to make
    // it a double.
    EXPECT_EQ(range->values.at(1).typeId(), QMetaType::LongLong);
    EXPECT_TRUE(static_cast<const grid::FilterItem*>(nested->at(1))->isExpression());

    FilterCriteria negated;
    negated.setFilterText("NOT ([KODU] LIKE 'A%' OR [KODU] LIKE 'B%')");
    // A NOT group that spans the whole text becomes the root itself and not a child of an And
    // root.
    EXPECT_EQ(negated.root.boolOperator, FilterBoolOperator::NotOr);
    EXPECT_EQ(negated.filterText(), "NOT ([KODU] LIKE 'A%' OR [KODU] LIKE 'B%')");
}

TEST(FilterCriteria, MalformedTextThrowsAndKeepsTheCriteria)
{
    FilterCriteria criteria;
    criteria.setFilterText("[KODU] = 'A'");
    // In turn: missing value, unknown operator, AND mixed with OR on one level, unclosed
    // parenthesis, impossible date, column without brackets.
    for (const char* bad : {"[KODU] = ", "[KODU] ~ 1", "[KODU] = 'A' AND [KAT] = 1 OR [KAT] = 2",
                            "([KODU] = 'A'", "[GIRIS] = #2024-13-45#", "KODU = 'A'"}) {
        EXPECT_THROW(criteria.setFilterText(bad), grid::FilterTextError) << bad;
        EXPECT_EQ(criteria.filterText(), "[KODU] = 'A'") << bad;
    }
}

// Numbers no value can hold are refused naming the column, not read as inf or 0.
TEST(FilterCriteria, NumbersOutsideTheirTypeAreRefusedNamingTheColumn)
{
    // The cases sit at the edges of the types: 9223372036854775808 is one above the largest 64-bit
    // integer and is refused, while the same digits with a minus are the smallest one and are
    // read. 1e999 exceeds a double, 1e300 does not.
    const struct
    {
        const char* text;
        const char* refused; // the text of the refused number, or null when read
    } cases[] = {
        {"[KAT] = 1e999", "1e999"},
        {"[KAT] = -1e999", "-1e999"},
        {"[KAT] = 99999999999999999999", "99999999999999999999"},
        {"[KAT] IN (1, 9223372036854775808)", "9223372036854775808"},
        {"[KAT] = 1e300", nullptr},
        {"[KAT] = -9223372036854775808", nullptr},
    };
    for (const auto& c : cases) {
        FilterCriteria criteria;
        if (!c.refused) {
            EXPECT_NO_THROW(criteria.setFilterText(QString::fromLatin1(c.text))) << c.text;
            continue;
        }
        try {
            criteria.setFilterText(QString::fromLatin1(c.text));
            ADD_FAILURE() << c.text << ": read as " << criteria.filterText().toStdString();
        } catch (const grid::FilterTextError& e) {
            const QString message = QString::fromUtf8(e.what());
            EXPECT_TRUE(message.contains(QLatin1String("KAT"))) << e.what();
            EXPECT_TRUE(message.contains(QLatin1String(c.refused))) << e.what();
        }
    }
}

TEST(FilterCriteria, DeeplyNestedGroupsAreRefusedNotOverflowed)
{
    FilterCriteria criteria;
    // A parser recursing once per parenthesis without a limit would exhaust the stack at this
    // depth; 50 levels must still work.
    const int levels = 100000;
    const QString deep = QString(levels, QLatin1Char('(')) + QStringLiteral("[KODU] = 'A'") +
                         QString(levels, QLatin1Char(')'));
    EXPECT_THROW(criteria.setFilterText(deep), grid::FilterTextError);
    const QString shallow =
        QString(50, QLatin1Char('(')) + QStringLiteral("[KODU] = 'A'") + QString(50, QLatin1Char(')'));
    EXPECT_NO_THROW(criteria.setFilterText(shallow));
}

TEST(FilterCriteria, ExpressionOperators)
{
    struct Case
    {
        FilterOperator op;
        QVariant value;
        bool expression;
    };
    // Pattern and list operators count as expressions with plain values too; Equal and NotEqual do
    // so when compared with null. Less with null does not.
    const Case cases[] = {
        {FilterOperator::Like, "A%", true},        {FilterOperator::NotLike, "A%", true},
        {FilterOperator::InList, 1, true},         {FilterOperator::NotInList, 1, true},
        {FilterOperator::Equal, QVariant(), true}, {FilterOperator::NotEqual, QVariant(), true},
        {FilterOperator::Equal, "A", false},       {FilterOperator::Less, QVariant(), false}};
    for (const Case& c : cases) {
        grid::FilterItem item;
        item.op = c.op;
        item.values = {c.value};
        EXPECT_EQ(item.isExpression(), c.expression) << item.operatorText().toStdString();
    }
}

TEST(FilterCriteria, ColumnFiltersMakeNestedListsAndFilterRowItemsReplaceEachOther)
{
    FilterCriteria criteria;
    criteria.setColumnItem("KODU", nullptr, FilterOperator::Equal, {"A"}, "A");
    // A second item for the same column takes the place of the first, so A is gone from the text.
    criteria.setColumnItem("KODU", nullptr, FilterOperator::Like, {"B%"}, "B%");
    criteria.setColumnValueFilter("KAT", nullptr, {1, 2}, true);
    EXPECT_EQ(criteria.filterText(), "[KODU] LIKE 'B%' AND ([KAT] = 1 OR [KAT] = 2 OR [KAT] = NULL)");
    // A single value still stands in a group of its own, hence the parentheses.
    criteria.setColumnValueFilter("KAT", nullptr, {3}, false);
    EXPECT_EQ(criteria.filterText(), "[KODU] LIKE 'B%' AND ([KAT] = 3)");
    EXPECT_EQ(criteria.filteredFields(), (QStringList{"KODU", "KAT"}));
    criteria.removeColumnItem("KODU");
    // No values and no null entry removes the column's filter instead of leaving an empty group.
    criteria.setColumnValueFilter("KAT", nullptr, {}, false);
    EXPECT_TRUE(criteria.isEmpty());
}

TEST(FilterRowInput, TypedTextsGiveConditionsOfTheColumnKind)
{
    using db::FieldKind;
    auto condition = grid::filterRowCondition("ABC", FieldKind::String);
    ASSERT_TRUE(condition);
    EXPECT_EQ(condition->op, FilterOperator::Equal);
    EXPECT_EQ(condition->value, QVariant("ABC"));
    // A % or _ in a text turns equality into a pattern match.
    EXPECT_EQ(grid::filterRowCondition("A%C", FieldKind::String)->op, FilterOperator::Like);
    EXPECT_EQ(grid::filterRowCondition("A_C", FieldKind::Memo)->op, FilterOperator::Like);
    // Blank input is no condition and no error.
    EXPECT_FALSE(grid::filterRowCondition("", FieldKind::String));
    EXPECT_FALSE(grid::filterRowCondition("  ", FieldKind::Integer));
    EXPECT_EQ(grid::filterRowCondition("12,5", FieldKind::Float)->value, QVariant(12.5));
    EXPECT_EQ(grid::filterRowCondition("42", FieldKind::Integer)->value, QVariant(qlonglong(42)));
    EXPECT_EQ(grid::filterRowCondition("05.01.2024", FieldKind::Date)->value, QVariant(QDate(2024, 1, 5)));
    EXPECT_EQ(grid::filterRowCondition("Evet", FieldKind::Boolean)->value, QVariant(true));
    EXPECT_THROW(grid::filterRowCondition("abc", FieldKind::Integer), grid::FilterInputError);
    // February has no 31st, so the date is refused and not rolled over into March.
    EXPECT_THROW(grid::filterRowCondition("31.02.2024", FieldKind::DateTime), grid::FilterInputError);
    EXPECT_THROW(grid::filterRowCondition("1e999", FieldKind::Float), grid::FilterInputError);
    EXPECT_THROW(grid::filterRowCondition("99999999999999999999", FieldKind::Integer),
                 grid::FilterInputError);
    // Too large for a 64-bit integer above, but a double takes the same digits as 1e20.
    EXPECT_EQ(grid::filterRowCondition("99999999999999999999", FieldKind::Float)->value, QVariant(1e20));
}

class FilterEvaluation : public gridtest::GridFixture
{
protected:
    // Returns the codes of the matching rows in dataset order; column 1 is KODU. The criteria are
    // parsed afresh from the text on each call.
    QStringList matchingCodes(const QString& text, grid::FilterEvaluationOptions options = {})
    {
        FilterCriteria criteria;
        criteria.setFilterText(text);
        grid::FilterEvaluator evaluator(criteria, dataset, options);
        QStringList codes;
        for (int row = 0; row < dataset.recordCount(); ++row)
            if (evaluator.matches(row)) codes << dataset.value(row, 1).toString();
        return codes;
    }
};

TEST_F(FilterEvaluation, OperatorsOnEveryKind)
{
    EXPECT_EQ(matchingCodes("[KODU] = 'A101'"), (QStringList{"A101"}));
    EXPECT_EQ(matchingCodes("[KODU] LIKE 'B%'"), (QStringList{"B201", "B202"}));
    // Second character 5 rules out E501 and E502, leaving the floor 4 rooms.
    EXPECT_EQ(matchingCodes("[KODU] NOT LIKE '_5%' AND [KAT] >= 4"), (QStringList{"D401", "D402"}));
    EXPECT_EQ(matchingCodes("[FIYAT] = NULL"), (QStringList{"C302"}));
    EXPECT_EQ(matchingCodes("[FIYAT] BETWEEN 0.1 AND 20"),
              (QStringList{"A102", "B201", "B202", "E501", "E502"}));
    EXPECT_EQ(matchingCodes("[FIYAT] NOT BETWEEN 0.1 AND 100.1"), (QStringList{"C301"})); // nulls fail ranges
    EXPECT_EQ(matchingCodes("[KAT] IN (1, 5)"), (QStringList{"A101", "A102", "E501", "E502"}));
    // B202 has a null AKTIF and passes, since <> counts null as different, unlike the ranges
    // above.
    EXPECT_EQ(matchingCodes("[AKTIF] <> 1"), (QStringList{"A102", "B202", "C302", "E501"}));
    EXPECT_EQ(matchingCodes("NOT ([KAT] < 5)"), (QStringList{"E501", "E502"}));
    EXPECT_EQ(matchingCodes("[EKSIK] = 1"), QStringList{});
}

TEST_F(FilterEvaluation, CaseFoldingIsTurkishOnRequestAndDatesIgnoreTheirTime)
{
    // İpek begins with a dotted capital, which folds to a plain i under the Turkish rules.
    EXPECT_EQ(matchingCodes("[ADI] = 'ipek'"), QStringList{});
    EXPECT_EQ(matchingCodes("[ADI] = 'ipek'", {.caseInsensitive = true}), (QStringList{"C301"}));
    // I folds to ı, not to i.
    EXPECT_EQ(matchingCodes("[ADI] LIKE 'IL%'", {.caseInsensitive = true}), (QStringList{"B202"}));
    // The pattern starts with a dotted i and ılık with a dotless one, so nothing matches.
    EXPECT_EQ(matchingCodes("[ADI] LIKE 'il%'", {.caseInsensitive = true}), QStringList{});
    // A101 was entered at 10:30 and equals the bare date only once the time is ignored; A102
    // stands at midnight.
    EXPECT_EQ(matchingCodes("[GIRIS] = #2024-01-05#"), (QStringList{"A102"}));
    EXPECT_EQ(matchingCodes("[GIRIS] = #2024-01-05#", {.ignoreTimeOfDates = true}),
              (QStringList{"A101", "A102"}));
}

} // namespace
