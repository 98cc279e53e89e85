/*
 * Runs two tables of cases: one for FoldTurkishChars, which reduces a text to an upper-case key,
 * and one for FloatToStrDot, which writes a double with a dot and, for very large or small values,
 * an exponent. A new case needs only another row.
 */
#include "core/util/TextUtils.h"

#include <gtest/gtest.h>

namespace {

struct FoldCase
{
    // Becomes the last part of the test's name, so it has to be unique in its table and free of
    // blanks.
    const char* name;
    QString input;
    QString expected;
};

class FoldTurkishCharsTest : public testing::TestWithParam<FoldCase>
{
};

TEST_P(FoldTurkishCharsTest, GivesTheKeyForm)
{
    EXPECT_EQ(FoldTurkishChars(GetParam().input), GetParam().expected);
}

// Outer blanks and ampersands vanish while a blank between words stays. Letters such as ä are
// neither folded nor upper-cased.
INSTANTIATE_TEST_SUITE_P(
    Cases, FoldTurkishCharsTest,
    testing::Values(
        FoldCase{"BlanksAndAmpersand", QStringLiteral(" Şube &Adı "), QStringLiteral("SUBE ADI")},
        FoldCase{"EveryTurkishLetter", QStringLiteral("çÇşŞıİğĞüÜöÖ"), QStringLiteral("CCSSIIGGUUOO")},
        FoldCase{"OtherLettersOnlyAsciiUpperCased", QStringLiteral("äé&&x"), QStringLiteral("äéX")},
        FoldCase{"Empty", QString(), QString()}, FoldCase{"OnlyBlanks", QStringLiteral("   "), QString()}),
    [](const auto& info) { return std::string(info.param.name); });

struct FloatCase
{
    const char* name;
    double value;
    QString expected;
};

class FloatToStrDotTest : public testing::TestWithParam<FloatCase>
{
};

TEST_P(FloatToStrDotTest, GivesTheGeneralFormatWithADot)
{
    EXPECT_EQ(FloatToStrDot(GetParam().value), GetParam().expected);
}

// In a double 0.1 + 0.2 is slightly more than 0.3; fifteen significant digits round that away. The
// exponent has no plus sign and no leading zeros.
INSTANTIATE_TEST_SUITE_P(Cases, FloatToStrDotTest,
                         testing::Values(FloatCase{"OneAndAHalf", 1.5, QStringLiteral("1.5")},
                                         FloatCase{"Whole", 1000, QStringLiteral("1000")},
                                         FloatCase{"Zero", 0, QStringLiteral("0")},
                                         FloatCase{"Negative", -12.25, QStringLiteral("-12.25")},
                                         FloatCase{"FifteenDigits", 0.1 + 0.2, QStringLiteral("0.3")},
                                         FloatCase{"SmallFixed", 0.0001, QStringLiteral("0.0001")},
                                         FloatCase{"SmallScientific", 0.00001, QStringLiteral("1E-5")},
                                         FloatCase{"LargestFixed", 999999999999999.0,
                                                   QStringLiteral("999999999999999")},
                                         FloatCase{"LargeScientific", 1.5e20, QStringLiteral("1.5E20")}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
