/*
 * Runs db::locateMatches over a table of value pairs and compares its answer with the one written
 * beside them. A row supplies the stored value, the wanted value, the field kind and the options,
 * so a new rule needs only a new row. The rows cover Turkish case folding, prefixes, conversion of
 * wanted text to the field's kind, and nulls.
 */
#include "platform/db/dataset/LocateMatch.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

using db::FieldKind;
using db::LocateOption;
using db::LocateOptions;

struct LocateCase
{
    const char* name;
    QVariant value;
    // Often of another type than the value: the text "14.03.2024" has to match a QDate once it is
    // read by the field kind.
    QVariant wanted;
    FieldKind kind;
    LocateOptions options;
    bool matches;
};

TEST(LocateMatchTest, MatchesByKindAndOptions)
{
    const LocateOptions none;
    const LocateOptions folded = LocateOption::CaseInsensitive;
    const LocateOptions partial = LocateOption::PartialKey;
    const LocateOptions both = LocateOption::CaseInsensitive | LocateOption::PartialKey;
    // Some rows guard a rule that is easily lost. 9007199254740993 is 2^53 + 1, which a double
    // rounds to 9007199254740992, so comparing through doubles would make the two equal. "ISPARTA"
    // folds to "ısparta", not "isparta". An empty prefix matches "x" but not a null value.
    const std::vector<LocateCase> cases = {
        {"same text", "İzmir", "İzmir", FieldKind::String, none, true},
        {"case differs", "İzmir", "izmir", FieldKind::String, none, false},
        {"Turkish folding", "İzmir", "izmir", FieldKind::String, folded, true},
        {"dotless I folds to ı", "ILIK", "ılık", FieldKind::String, folded, true},
        {"I is not i", "ISPARTA", "isparta", FieldKind::String, folded, false},
        {"prefix", "Ayşe", "Ay", FieldKind::String, partial, true},
        {"prefix without folding", "Ayşe", "ay", FieldKind::String, partial, false},
        {"folded prefix", "ŞULE", "şu", FieldKind::Memo, both, true},
        {"longer than the value", "Ay", "Ayşe", FieldKind::String, both, false},
        {"whole text without partial", "Ayşe", "Ay", FieldKind::String, none, false},
        {"empty prefix", "x", "", FieldKind::String, partial, true},
        {"integer from text", 12, "12", FieldKind::Integer, none, true},
        {"integer differs", 12, 13, FieldKind::Integer, none, false},
        {"partial key ignored for numbers", 123, "12", FieldKind::Integer, partial, false},
        {"decimal comma", 12.5, "12,5", FieldKind::Float, none, true},
        {"decimal point", 12.5, 12.5, FieldKind::BCD, none, true},
        {"large integer kept exact", qlonglong(9007199254740993), "9007199254740992", FieldKind::LargeInt,
         none, false},
        {"large integer from its text", qlonglong(9007199254740993), "9007199254740993", FieldKind::LargeInt,
         none, true},
        {"not a number", 12, "abc", FieldKind::Integer, none, false},
        {"boolean", true, 1, FieldKind::Boolean, none, true},
        {"boolean from text", false, "False", FieldKind::Boolean, none, true},
        {"date from Turkish text", QDate(2024, 3, 14), "14.03.2024", FieldKind::Date, none, true},
        {"date from a date-time", QDate(2024, 3, 14), QDateTime(QDate(2024, 3, 14), QTime(0, 0)),
         FieldKind::Date, none, true},
        {"date-time with time", QDateTime(QDate(2024, 3, 14), QTime(9, 5)), "14.03.2024 09:05",
         FieldKind::DateTime, none, true},
        {"date-time differs", QDateTime(QDate(2024, 3, 14), QTime(9, 5)), "14.03.2024", FieldKind::DateTime,
         none, false},
        {"time", QTime(9, 5, 7), "09:05:07", FieldKind::Time, none, true},
        {"not a date", QDate(2024, 3, 14), "14.03", FieldKind::Date, none, false},
        {"null wanted, null value", QVariant(), QVariant(), FieldKind::String, none, true},
        {"null wanted, value", "x", QVariant(), FieldKind::String, none, false},
        {"value wanted, null", QVariant(), "", FieldKind::String, partial, false},
    };
    // The options apply by kind: with PartialKey, "Ay" finds "Ayşe", yet "12" does not find the
    // integer 123.
    for (const LocateCase& c : cases)
        EXPECT_EQ(db::locateMatches(c.value, c.wanted, c.kind, c.options), c.matches) << c.name;
}

} // namespace
