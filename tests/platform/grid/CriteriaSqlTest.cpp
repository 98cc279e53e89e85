/*
 * Pins, character for character, the SQL conditions that CriteriaSql writes from a FilterCriteria
 * tree of items and nested lists. A table of cases builds one criteria tree per row and runs it
 * through two profiles, list and preview, whose spacing, N prefixes and quoting of numbers differ.
 * Further tests cover the switch for contains searches, the limits of the integer kinds and the
 * messages of refused values. The last two check the helpers that wrap a SELECT with filter and
 * order, then follow the whole path to the statement a recording backend receives. Field kinds
 * must be registered before a condition is asked for.
 */
#include "platform/grid/filter/CriteriaSql.h"
#include "platform/db/Connection.h"
#include "platform/db/backends/RecordingBackend.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/grid/columns/GridColumns.h"
#include "platform/grid/filter/CriteriaSqlClauses.h"

#include <QDate>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

using db::FieldKind;
using grid::CriteriaSql;
using grid::CriteriaSqlField;
using grid::CriteriaSqlProfile;
using grid::FilterBoolOperator;
using grid::FilterCriteria;
using grid::FilterList;
using grid::FilterOperator;

// Short names keep the table rows below readable; on a text field Eq gives a prefix LIKE, not an
// equals sign.
constexpr auto Eq = FilterOperator::Equal;
constexpr auto Ne = FilterOperator::NotEqual;

// The fields every case may use, as the list's dataset would give them.
void addFields(CriteriaSql& sql)
{
    // "Oda Adı" is here for its blank and its non-ASCII letter: the conditions must write it in
    // square brackets, while plain names such as ADI stay bare.
    for (const char* text : {"ADI", "KODU", "MADI1", "VNO", "Oda Adı"})
        sql.setField(text, {FieldKind::String, {}, {}});
    // Both decimal kinds take numbers or texts, and a text may use a comma or a point: "12,5" and
    // "12.5" both end up as 12.5.
    sql.setField("TUTAR", {FieldKind::Currency, {}, {}});
    sql.setField("FIYAT", {FieldKind::Float, {}, {}});
    // The four whole-number kinds differ in the range they accept. The tests below hold KAT to 32
    // bits signed, KISA to -32768 and above but below 32768, BAYT to at most 255 with -1 refused,
    // and UZUN to 64 bits signed.
    sql.setField("KAT", {FieldKind::Integer, {}, {}});
    sql.setField("KISA", {FieldKind::SmallInt, {}, {}});
    sql.setField("BAYT", {FieldKind::Word, {}, {}});
    sql.setField("UZUN", {FieldKind::LargeInt, {}, {}});
    sql.setField("AKTIF", {FieldKind::Boolean, {}, {}});
    sql.setField("TARIH", {FieldKind::Date, {}, {}});
    sql.setField("GIRIS", {FieldKind::DateTime, {}, {}});
    // The kind is the same as for GIRIS; the format "hh:mm" alone makes the condition compare the
    // time of day, by cutting five characters such as '10:30' out of the converted value.
    sql.setField("SAAT", {FieldKind::DateTime, "hh:mm", {}});
    // A lookup shows a text from another table, so its condition is moved onto the key: TIPADI
    // equal to "Suit" becomes TIPID IN (SELECT ID FROM TIPLER WHERE ADI LIKE 'Suit%').
    sql.setField("TIPADI", {FieldKind::String,
                            {},
                            CriteriaSqlField::Lookup{{"TIPID"}, "TIPLER", {"ID"}, "ADI", FieldKind::String}});
    // With two key fields the single-column IN form cannot be written, so this field exists to be
    // refused in RefusedValuesNameTheColumn.
    sql.setField("IKIANAHTAR",
                 {FieldKind::String, {}, CriteriaSqlField::Lookup{{"A", "B"}, "T", {"X", "Y"}, "ADI"}});
}

// One row of the table: a single criteria tree and the two texts it must give. Both texts are
// compared whole, so blanks inside them count.
struct Case
{
    const char* name;
    // Gets the root list, already carrying the row's operator, and adds items or nested lists to
    // it. The lambdas capture nothing and read march1 and march2 as globals.
    std::function<void(FilterList&)> build;
    const char* list;    // the list form's text
    const char* preview; // the report preview's text
    // Left out by the rows whose root joins with AND; only those testing OR or a negated root name
    // it.
    FilterBoolOperator root = FilterBoolOperator::And;
};

// Day and month differ, so a swap of the two in reading "01.03.2024" or writing '2024-03-01' would
// show in the expected text.
const QDate march1(2024, 3, 1);
const QDate march2(2024, 3, 2);

// GoogleTest finds this function through the namespace of Case and uses it to print a failing
// parameter. Without it the report would show the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// In each row the list text comes before the preview text. The list form sets a value right behind
// its operator and quotes single numbers, as in KAT >'3', while the preview writes a blank first
// and leaves decimals and booleans bare, as in TUTAR = 12.5. Wildcards typed into an equality are
// wrapped in brackets to match themselves, so "5%_a%" becomes '5[%][_]a[%]%' with only the last
// percent acting as a wildcard; a LIKE item keeps the user's own wildcards.
const Case cases[] = {
    {"text equality is a prefix search", [](FilterList& l) { l.addItem("ADI", Eq, {"ABC"}); },
     " (ADI  LIKE N'ABC%')", " (ADI  LIKE  'ABC%')"},
    {"text inequality", [](FilterList& l) { l.addItem("ADI", Ne, {"ABC"}); }, " (ADI <>'ABC')",
     " (ADI <> 'ABC')"},
    {"not like keeps the wildcard", [](FilterList& l) { l.addItem("ADI", FilterOperator::NotLike, {"ABC"}); },
     " (ADI NOT LIKE'ABC%')", " (ADI NOT LIKE 'ABC%')"},
    {"like pattern", [](FilterList& l) { l.addItem("ADI", FilterOperator::Like, {"A%C"}); },
     " ([ADI] LIKE N'A%C%')", " (ADI  LIKE  'A%C%')"},
    {"guest name contains", [](FilterList& l) { l.addItem("MADI1", Eq, {"ali"}); }, " (MADI1  LIKE N'%ali%')",
     " (MADI1  LIKE  'ali%')"},
    {"voucher contains", [](FilterList& l) { l.addItem("VNO", FilterOperator::NotLike, {"7"}); },
     " (VNO NOT LIKE'%7%')", " (VNO NOT LIKE '7%')"},
    {"apostrophe", [](FilterList& l) { l.addItem("ADI", Eq, {"O'Neil"}); }, " (ADI  LIKE N'O''Neil%')",
     " (ADI  LIKE  'O''Neil%')"},
    {"pattern characters of an equality match themselves",
     [](FilterList& l) { l.addItem("KODU", Eq, {"[x]"}); }, " (KODU  LIKE N'[[]x]%')",
     " (KODU  LIKE  '[[]x]%')"},
    {"percent and underscore of an equality", [](FilterList& l) { l.addItem("ADI", Eq, {"5%_a%"}); },
     " (ADI  LIKE N'5[%][_]a[%]%')", " (ADI  LIKE  '5[%][_]a[%]%')"},
    {"contains search with pattern characters", [](FilterList& l) { l.addItem("MADI1", Eq, {"a_b"}); },
     " (MADI1  LIKE N'%a[_]b%')", " (MADI1  LIKE  'a[_]b%')"},
    {"apostrophe in inequality", [](FilterList& l) { l.addItem("ADI", Ne, {"x' OR '1'='1"}); },
     " (ADI <>'x'' OR ''1''=''1')", " (ADI <> 'x'' OR ''1''=''1')"},
    {"odd field name", [](FilterList& l) { l.addItem("Oda Adı", Eq, {"x"}); }, " ([Oda Adı]  LIKE N'x%')",
     " ([Oda Adı]  LIKE  'x%')"},
    {"integer", [](FilterList& l) { l.addItem("KAT", FilterOperator::Greater, {3}); }, " (KAT >'3')",
     " (KAT > '3')"},
    {"text range stays a range",
     [](FilterList& l) {
         // Unlike an equality, a range gets no trailing wildcard: both bounds are written exactly
         // as given.
         l.addItem("KODU", FilterOperator::Between, {"A", "C"});
     },
     " (KODU BETWEEN'A' AND 'C')", " (KODU BETWEEN 'A' AND 'C')"},
    {"float with decimal comma", [](FilterList& l) { l.addItem("TUTAR", Eq, {"12,5"}); }, " (TUTAR ='12.5')",
     " (TUTAR = 12.5)"},
    {"float with decimal point", [](FilterList& l) { l.addItem("TUTAR", Eq, {"12.5"}); }, " (TUTAR ='12.5')",
     " (TUTAR = 12.5)"},
    {"typed float", [](FilterList& l) { l.addItem("FIYAT", FilterOperator::Less, {0.1}); }, " (FIYAT <'0.1')",
     " (FIYAT < 0.1)"},
    {"float range",
     [](FilterList& l) {
         // The bounds are converted one by one, so a text with a decimal comma and an integer may
         // be mixed. Here the list form leaves the numbers unquoted too, unlike its single
         // comparisons.
         l.addItem("FIYAT", FilterOperator::Between, {"12,5", 20});
     },
     " (FIYAT BETWEEN 12.5 AND 20)", " (FIYAT BETWEEN 12.5 AND 20)"},
    {"boolean true", [](FilterList& l) { l.addItem("AKTIF", Eq, {true}); }, " (AKTIF <> 0 )",
     " (AKTIF <> 0)"},
    {"boolean false", [](FilterList& l) { l.addItem("AKTIF", Eq, {false}); }, " (AKTIF ='0')",
     " (AKTIF = 0)"},
    {"boolean not true", [](FilterList& l) { l.addItem("AKTIF", Ne, {"True"}); }, " (AKTIF ='0')",
     " (AKTIF = 0)"},
    {"boolean not false", [](FilterList& l) { l.addItem("AKTIF", Ne, {0}); }, " (AKTIF <> 0 )",
     " (AKTIF <> 0)"},
    {"boolean beside texts holding False and = NULL",
     [](FilterList& l) {
         // The two text values contain the words a false boolean and a null comparison might be
         // written with. They must come through unchanged, which rules out building those forms by
         // replacing text in the finished condition.
         l.addItem("AKTIF", Eq, {false});
         l.addItem("ADI", Eq, {"False story"});
         l.addItem("KODU", Ne, {"x= NULL"});
     },
     " (AKTIF ='0') AND  (ADI  LIKE N'False story%') AND  (KODU <>'x= NULL')",
     " (AKTIF = 0) AND  (ADI  LIKE  'False story%') AND  (KODU <> 'x= NULL')"},
    {"blank date", [](FilterList& l) { l.addItem("GIRIS", Eq, {QVariant()}); }, " (GIRIS IS NULL)",
     " (GIRIS IS NULL)"},
    {"date not blank", [](FilterList& l) { l.addItem("GIRIS", Ne, {QVariant()}); }, " (GIRIS IS NOT NULL)",
     " (GIRIS IS NOT NULL)"},
    {"blank against an order compares nothing",
     [](FilterList& l) { l.addItem("TARIH", FilterOperator::Less, {QVariant()}); }, "", ""},
    {"two-day range",
     [](FilterList& l) {
         // Only the day of each bound is written: the 09:00 of the second value disappears and
         // '2024-03-02' remains.
         l.addItem("GIRIS", FilterOperator::Between, {march1, QDateTime(march2, QTime(9, 0))});
     },
     " (GIRIS BETWEEN '2024-03-01' AND '2024-03-02')", " (GIRIS BETWEEN '2024-03-01' AND '2024-03-02')"},
    {"one day", [](FilterList& l) { l.addItem("TARIH", FilterOperator::GreaterEqual, {"01.03.2024"}); },
     " (TARIH>= '2024-03-01')", " (TARIH>= '2024-03-01')"},
    {"hour and minute", [](FilterList& l) { l.addItem("SAAT", Eq, {QDateTime(march1, QTime(10, 30))}); },
     " ( SUBSTRING(CONVERT(NVARCHAR(10),SAAT,8),1,5)= '10:30')",
     " ( SUBSTRING(CONVERT(NVARCHAR(10),SAAT,8),1,5)= '10:30')"},
    {"empty middle item",
     [](FilterList& l) {
         // The midnight SAAT item and the empty OR list both yield no text. The joining AND must
         // be written only between the terms that remain, or the condition would hold a dangling
         // operator.
         l.addItem("ADI", Eq, {"ABC"});
         l.addItem("SAAT", Eq, {QTime(0, 0)});
         l.addList(FilterBoolOperator::Or);
         l.addItem("KODU", Ne, {"X"});
     },
     " (ADI  LIKE N'ABC%') AND  (KODU <>'X')", " (ADI  LIKE  'ABC%') AND  (KODU <> 'X')"},
    {"nothing at all", [](FilterList& l) { l.addItem("SAAT", Eq, {QTime(0, 0)}); }, "", ""},
    {"value list",
     [](FilterList& l) {
         // The null is dropped from the list and the apostrophe in b' is doubled, giving 'b'''. A
         // list without any values, tested further down, becomes (1=0) and so matches no row;
         // leaving the term out would match them all.
         l.addItem("KODU", FilterOperator::InList, {"a", QVariant(), "b'"});
     },
     " (KODU IN ('a','b'''))", " (KODU IN ('a','b'''))"},
    {"float value list",
     [](FilterList& l) {
         // The elements are converted like single values, so "12,5" and 3 become 12.5 and 3,
         // quoted in the list form and bare in the preview.
         l.addItem("FIYAT", FilterOperator::NotInList, {"12,5", 3});
     },
     " (FIYAT NOT IN ('12.5','3'))", " (FIYAT NOT IN (12.5,3))"},
    {"boolean value list",
     [](FilterList& l) {
         // A boolean true and the text "0" both reach the SQL as digits, 1 and 0.
         l.addItem("AKTIF", FilterOperator::InList, {true, "0"});
     },
     " (AKTIF IN ('1','0'))", " (AKTIF IN (1,0))"},
    {"date value list",
     [](FilterList& l) {
         // Dates are quoted as year-month-day in both profiles.
         l.addItem("TARIH", FilterOperator::InList, {march1, march2});
     },
     " (TARIH IN ('2024-03-01','2024-03-02'))", " (TARIH IN ('2024-03-01','2024-03-02'))"},
    {"empty value list", [](FilterList& l) { l.addItem("KODU", FilterOperator::InList, {}); }, " (1=0)",
     " (1=0)"},
    {"value list after a plain item",
     [](FilterList& l) {
         l.addItem("KAT", Eq, {1});
         // The nested list needs its own brackets. AND binds tighter than OR in SQL, so without
         // them every row with a null KODU would pass, whatever its KAT.
         FilterList& values = l.addList(FilterBoolOperator::Or);
         values.addItem("KODU", Eq, {"A1"});
         values.addItem("KODU", Eq, {QVariant()});
     },
     " (KAT ='1') AND  ( (KODU  LIKE N'A1%') OR  (KODU IS NULL))",
     " (KAT = '1') AND  ( (KODU  LIKE  'A1%') OR  (KODU IS NULL))"},
    {"value list first",
     [](FilterList& l) {
         // The nested list is filled before the next item goes into its parent, so the reference
         // is not used again once the parent has grown.
         FilterList& values = l.addList(FilterBoolOperator::Or);
         values.addItem("KODU", Ne, {"A1"});
         values.addItem("KODU", Ne, {"B2"});
         l.addItem("GIRIS", Eq, {march1});
     },
     " ( (KODU <>'A1') OR  (KODU <>'B2')) AND  (GIRIS= '2024-03-01')",
     " ( (KODU <> 'A1') OR  (KODU <> 'B2')) AND  (GIRIS= '2024-03-01')"},
    {"nested AND under OR stays OR",
     [](FilterList& l) {
         // The root joins with OR, set at the end of this row, while the inner list keeps its own
         // AND. The lookup term starts without a blank and ends with one, which is why a single
         // blank precedes (TIPID where the other terms have two.
         l.addItem("ADI", Eq, {"A"});
         FilterList& both = l.addList(FilterBoolOperator::And);
         both.addItem("KAT", Eq, {2});
         both.addItem("AKTIF", Eq, {true});
         l.addItem("TIPADI", Eq, {"Suit"});
     },
     " (ADI  LIKE N'A%') OR  ( (KAT ='2') AND  (AKTIF <> 0 )) OR (TIPID IN (SELECT ID FROM TIPLER WHERE  "
     "(ADI  "
     "LIKE N'Suit%') )) ",
     " (ADI  LIKE  'A%') OR  ( (KAT = '2') AND  (AKTIF <> 0)) OR (TIPID IN (SELECT ID FROM TIPLER WHERE  "
     "(ADI  "
     "LIKE  'Suit%') )) ",
     FilterBoolOperator::Or},
    {"negated nested list",
     [](FilterList& l) {
         l.addItem("KAT", Eq, {1});
         // NotOr joins its items with OR and puts NOT before the bracket, so KODU must match
         // neither A nor B.
         FilterList& no = l.addList(FilterBoolOperator::NotOr);
         no.addItem("KODU", Eq, {"A"});
         no.addItem("KODU", Eq, {"B"});
     },
     " (KAT ='1') AND  NOT ( (KODU  LIKE N'A%') OR  (KODU  LIKE N'B%'))",
     " (KAT = '1') AND  NOT ( (KODU  LIKE  'A%') OR  (KODU  LIKE  'B%'))"},
    {"negated root",
     [](FilterList& l) {
         // A negated root wraps the whole condition: the items are joined with AND first and NOT
         // is applied to the result.
         l.addItem("ADI", Eq, {"A"});
         l.addItem("KAT", Ne, {2});
     },
     "NOT ( (ADI  LIKE N'A%') AND  (KAT <>'2'))", "NOT ( (ADI  LIKE  'A%') AND  (KAT <> '2'))",
     FilterBoolOperator::NotAnd},
    {"lookup blank", [](FilterList& l) { l.addItem("TIPADI", Eq, {QVariant()}); },
     "(TIPID IN (SELECT ID FROM TIPLER WHERE  (ADI IS NULL) )) ",
     "(TIPID IN (SELECT ID FROM TIPLER WHERE  (ADI IS NULL) )) "},
};

// Carries the Case parameter into TEST_P; it needs no state, since the test builds its own
// criteria and writers.
class CriteriaSqlTable : public ::testing::TestWithParam<Case>
{
};

TEST_P(CriteriaSqlTable, BothProfilesOnSqlServer)
{
    const Case& c = GetParam();
    FilterCriteria criteria;
    criteria.root.boolOperator = c.root;
    c.build(criteria.root);
    // The true switches on contains searches, which is why MADI1 and VNO get a leading percent in
    // the list texts. The preview profile searches them by prefix: "ali" gives 'ali%'.
    CriteriaSql list(db::SqlDialect::sqlServer(), CriteriaSqlProfile::list(true));
    CriteriaSql preview(db::SqlDialect::sqlServer(), CriteriaSqlProfile::preview());
    addFields(list);
    addFields(preview);
    // The expected texts are UTF-8 in the source, and the name "Oda Adı" would not compare equal
    // under another decoding.
    EXPECT_EQ(list.condition(criteria), QString::fromUtf8(c.list));
    EXPECT_EQ(preview.condition(criteria), QString::fromUtf8(c.preview));
}

INSTANTIATE_TEST_SUITE_P(Cases, CriteriaSqlTable, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a test
                             // name, so "one day" becomes one_day. Names must also be unique, so
                             // two rows may not differ in punctuation or blanks alone. The cast to
                             // unsigned char is needed because isalnum is undefined for negative
                             // values.
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(CriteriaSqlTest, ContainsSearchOffAndInactiveCriteria)
{
    // The same MADI1 item that gives '%ali%' with list(true) gives 'ali%' here.
    CriteriaSql sql(db::SqlDialect::sqlServer(), CriteriaSqlProfile::list(false));
    addFields(sql);
    FilterCriteria criteria;
    criteria.root.addItem("MADI1", Eq, {"ali"});
    EXPECT_EQ(sql.condition(criteria), " (MADI1  LIKE N'ali%')");
    // Inactive criteria keep their items but give an empty condition, as if nothing had been
    // filtered.
    criteria.active = false;
    EXPECT_EQ(sql.condition(criteria), "");
}

// Whole numbers at the edges of their integer kind are written as before.
TEST(CriteriaSqlTest, IntegersAtTheEdgesOfTheirKindAreWritten)
{
    // Each value lies at or within the limits of its field's kind. A double without a fraction
    // counts as whole, so 3.0 is written as 3. The UZUN maximum, 9223372036854775807, also shows
    // that the value does not pass through a double, which would round it up to ...808.
    const struct
    {
        const char* field;
        QVariant value;
        const char* list;
    } cases[] = {
        {"KAT", qlonglong(2147483647), " (KAT >='2147483647')"},
        {"KAT", -2147483648LL, " (KAT >='-2147483648')"},
        {"KAT", 3.0, " (KAT >='3')"},
        {"KISA", -32768, " (KISA >='-32768')"},
        {"BAYT", 255, " (BAYT >='255')"},
        {"UZUN", std::numeric_limits<qlonglong>::max(), " (UZUN >='9223372036854775807')"},
    };
    CriteriaSql sql(db::SqlDialect::sqlServer(), CriteriaSqlProfile::list(false));
    addFields(sql);
    for (const auto& c : cases) {
        FilterCriteria criteria;
        criteria.root.addItem(c.field, FilterOperator::GreaterEqual, {c.value});
        EXPECT_EQ(sql.condition(criteria), QString::fromUtf8(c.list)) << c.field;
    }
}

TEST(CriteriaSqlTest, RefusedValuesNameTheColumn)
{
    // One refused item and the complete message it must raise.
    struct Bad
    {
        const char* field;
        FilterOperator op;
        QVariantList values;
        const char* message;
    };
    // For whole-number fields the checks run in steps. "abc" is no number at all; "1,5" reads as a
    // number with a decimal comma and is refused for its fraction; 99999999999 is whole but out of
    // range. The message repeats the value in its text form, so 1e10 appears as 1e+10. Ranges and
    // lists are checked beyond their first value: in {1, 2.5} it is the 2.5 that is refused.
    const Bad bad[] = {
        {"TUTAR", Eq, {"12,5x"}, "Column TUTAR: '12,5x' is not a valid number"},
        {"TUTAR", Eq, {"1;DELETE FROM T"}, "Column TUTAR: '1;DELETE FROM T' is not a valid number"},
        {"FIYAT", FilterOperator::Between, {1, "1,2,3"}, "Column FIYAT: '1,2,3' is not a valid number"},
        {"FIYAT", FilterOperator::InList, {"abc"}, "Column FIYAT: 'abc' is not a valid number"},
        {"AKTIF", Eq, {"belki"}, "Column AKTIF: 'belki' is not a valid boolean"},
        {"TARIH", Eq, {"32.13.2024"}, "Column TARIH: '32.13.2024' is not a valid date"},
        {"SAAT", Eq, {"25:99"}, "Column SAAT: '25:99' is not a valid time"},
        {"GIRIS", FilterOperator::Between, {march1}, "Column GIRIS: BETWEEN needs two values"},
        {"YOK", Eq, {"x"}, "Column YOK: no such field in the list"},
        {"KAT",
         Eq,
         {qlonglong(99999999999)},
         "Column KAT: '99999999999' does not fit a field of kind Integer"},
        {"KAT",
         Eq,
         {qlonglong(-2147483649)},
         "Column KAT: '-2147483649' does not fit a field of kind Integer"},
        {"KAT", Eq, {"99999999999"}, "Column KAT: '99999999999' does not fit a field of kind Integer"},
        {"KAT", Eq, {1.5}, "Column KAT: '1.5' is not a valid whole number"},
        {"KAT", Eq, {"1,5"}, "Column KAT: '1,5' is not a valid whole number"},
        {"KAT", Eq, {"abc"}, "Column KAT: 'abc' is not a valid number"},
        {"KAT", FilterOperator::InList, {1, 2.5}, "Column KAT: '2.5' is not a valid whole number"},
        {"KAT",
         FilterOperator::Between,
         {1, 1e10},
         "Column KAT: '1e+10' does not fit a field of kind Integer"},
        {"KISA", Eq, {32768}, "Column KISA: '32768' does not fit a field of kind SmallInt"},
        {"KISA", Eq, {-32769}, "Column KISA: '-32769' does not fit a field of kind SmallInt"},
        {"BAYT", Eq, {256}, "Column BAYT: '256' does not fit a field of kind Word"},
        {"BAYT", Eq, {-1}, "Column BAYT: '-1' does not fit a field of kind Word"},
        {"UZUN", Eq, {1e19}, "Column UZUN: '1e+19' does not fit a field of kind LargeInt"},
        {"UZUN",
         Eq,
         {"9223372036854775808"},
         "Column UZUN: '9223372036854775808' does not fit a field of kind LargeInt"},
        {"IKIANAHTAR",
         Eq,
         {"x"},
         "Column IKIANAHTAR: a lookup field is filtered only on one key field of a table"},
    };
    // Both profiles must refuse the same values with the same messages, though they write accepted
    // values differently.
    for (const auto& profile : {CriteriaSqlProfile::list(true), CriteriaSqlProfile::preview()}) {
        CriteriaSql sql(db::SqlDialect::sqlServer(), profile);
        addFields(sql);
        for (const Bad& b : bad) {
            FilterCriteria criteria;
            // A valid item goes first, so the message has to name the column at fault and not
            // simply the first one.
            criteria.root.addItem("ADI", Eq, {"ok"});
            criteria.root.addItem(b.field, b.op, b.values);
            try {
                sql.condition(criteria);
                // Reached only when condition() returns without throwing; the message tells which
                // row was accepted.
                ADD_FAILURE() << "accepted " << b.message;
            } catch (const grid::CriteriaSqlError& e) {
                EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(b.message));
            }
        }
    }
}

TEST(CriteriaSqlTest, DayRangeAndPreviewSelect)
{
    const db::SqlDialect& ms = db::SqlDialect::sqlServer();
    // Both end days belong to the range. Cutting the column to ten characters leaves
    // year-month-day, whose text order is also date order, so 2024-03-31 at 09:00 still counts as
    // '2024-03-31'.
    EXPECT_EQ(grid::dayRangeSql(ms, "TARIH", march1, QDate(2024, 3, 31)),
              " (CONVERT(NVARCHAR(10),TARIH,121) BETWEEN '2024-03-01' AND '2024-03-31')");
    // SQLite takes the ten characters with substr; the comparison is the same.
    EXPECT_EQ(grid::dayRangeSql(db::SqlDialect::sqlite(), "TARIH", march1, march2),
              " (substr(TARIH,1,10) BETWEEN '2024-03-01' AND '2024-03-02')");
    const QString sql = "SELECT NAME, A, B FROM R";
    // The original SELECT becomes the derived table T, so filter and order refer to its result
    // columns. WHERE 1=1 lets the filter be attached with a plain AND.
    EXPECT_EQ(
        grid::previewSelectSql(ms, sql, " (NAME  LIKE  'abc%')", "A,B DESC"),
        "SELECT TOP 100 PERCENT * FROM (SELECT NAME, A, B FROM R) T WHERE 1=1 AND  (NAME  LIKE  'abc%')  "
        "ORDER BY A,B DESC");
    EXPECT_EQ(grid::previewSelectSql(ms, sql, " (A = 1)", ""),
              "SELECT TOP 100 PERCENT * FROM (SELECT NAME, A, B FROM R) T WHERE 1=1 AND  (A = 1) ");
    // Without a filter the WHERE part is left out entirely, but the order still calls for the
    // wrapping.
    EXPECT_EQ(grid::previewSelectSql(ms, sql, "", "A,B DESC"),
              "SELECT TOP 100 PERCENT * FROM (SELECT NAME, A, B FROM R) T  ORDER BY A,B DESC");
    // With neither filter nor order the statement is not wrapped and only gains a trailing blank.
    EXPECT_EQ(grid::previewSelectSql(ms, sql, "", ""), "SELECT NAME, A, B FROM R ");
    // The TOP 100 PERCENT belongs to the SQL Server dialect and is missing for SQLite.
    EXPECT_EQ(grid::previewSelectSql(db::SqlDialect::sqlite(), sql, "", "A"),
              "SELECT * FROM (SELECT NAME, A, B FROM R) T  ORDER BY A");
}

// The preview's road on SQL Server: fields from the opened query, the
// filter and sort of the grid, the reopened query's text as the server gets it.
TEST(CriteriaSqlTest, PreviewReopensWithTheWrappedSqlOnTheRecordingConnection)
{
    db::Connection connection("DB");
    auto recording = std::make_unique<db::RecordingBackend>(db::SqlDialect::sqlServer());
    // Taken before the unique_ptr is moved into the connection, which then owns the backend; the
    // pointer is needed at the end to read the recorded statements.
    auto* backend = recording.get();
    // The text "FROM R" occurs in the plain statement and in the wrapped one. The value types of
    // this row matter, since they lead to the bare 12.5, the boolean 0 and the date range expected
    // below.
    backend->answer("FROM R",
                    db::ResultSet::fromValues({"NAME", "TUTAR", "AKTIF", "GUN"},
                                              {{"abc", 1.5, true, QDateTime(march1, QTime(0, 0))}}));
    connection.setBackend(std::move(recording));
    const QString finalSql = "SELECT NAME, TUTAR, AKTIF, GUN FROM R";
    db::Dataset query("QAdo");
    query.setConnection(&connection);
    query.setSql(finalSql);
    query.open();

    FilterCriteria criteria;
    criteria.root.addItem("NAME", Eq, {"abc"});
    criteria.root.addItem("TUTAR", FilterOperator::GreaterEqual, {"12,5"});
    criteria.root.addItem("AKTIF", Eq, {false});
    criteria.root.addItem("GUN", FilterOperator::Between, {march1, march2});
    CriteriaSql sql(connection.dialect(), CriteriaSqlProfile::preview());
    // Takes the field kinds from the open query instead of separate setField calls, so it has to
    // follow open().
    sql.setFields(query);

    grid::GridColumns columns;
    columns.addForFields(query);
    // The order of this list decides the order of the sort keys: TUTAR comes before NAME although
    // NAME is the first column. Ascending adds no keyword, descending adds DESC.
    columns.setSorting({{columns.byFieldName("TUTAR"), grid::SortOrder::Ascending},
                        {columns.byFieldName("NAME"), grid::SortOrder::Descending}});

    // Filter and order are both computed while the query is still open with its original fields.
    const QString filter = sql.condition(criteria);
    const QString order = grid::sortOrderSql(connection.dialect(), columns, query);
    query.close();
    // Wraps finalSql and not the query's current text, so repeating the step would not nest one
    // wrapper in another.
    query.setSql(grid::previewSelectSql(connection.dialect(), finalSql, filter, order));
    query.open();
    EXPECT_EQ(
        backend->statements().last(),
        "SELECT TOP 100 PERCENT * FROM (SELECT NAME, TUTAR, AKTIF, GUN FROM R) T WHERE 1=1 AND  (NAME  LIKE  "
        "'abc%') AND  (TUTAR >= 12.5) AND  (AKTIF = 0) AND  (GUN BETWEEN '2024-03-01' AND '2024-03-02')  "
        "ORDER BY TUTAR,NAME DESC");
}

} // namespace
