/*
 * Checks formatFloat, which prints a double through a Delphi number format. The cases cover digit
 * placeholders, rounding, the sections for negative and zero values, quoted text, exponents, the
 * empty format and values that are not finite. Decimal and group signs come from FormatSettings,
 * so in a format the dot and comma mark roles and not the characters printed.
 */
#include "platform/text/DelphiFormat.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using text::formatFloat;
using text::FormatSettings;

namespace {

struct FloatCase
{
    const char* format;
    double value;
    const char* expected;
};

// Names both format and value on failure, since many rows share a format.
void expectAll(std::initializer_list<FloatCase> cases, const FormatSettings& fs)
{
    for (const FloatCase& c : cases) {
        EXPECT_EQ(formatFloat(QString::fromUtf8(c.format), c.value, fs), QString::fromUtf8(c.expected))
            << "format \"" << c.format << "\" value " << c.value;
    }
}

TEST(FormatFloat, DigitPlaceholdersAndSeparators)
{
    // A 0 prints a digit in any case, a # only where the number has one: "#.##" turns 0.5 into ,5
    // and 0 into nothing. Surplus integer digits are kept, so 00 prints 12345 in full. The minus
    // sign does not count towards the width, and a second dot in the format is ignored.
    expectAll({{"0", 12345, "12345"},
               {"00", 12345, "12345"},
               {"#", 12345, "12345"},
               {"000", 7, "007"},
               {"000", -7, "-007"},
               {"0.00", 1234.567, "1234,57"},
               {"0.00", -1234.567, "-1234,57"},
               {"0.00", 0, "0,00"},
               {"0.##", 1, "1"},
               {"0.##", 1.2, "1,2"},
               {"#.##", 12.3456, "12,35"},
               {"#.##", 12, "12"},
               {"#.##", 0.5, ",5"},
               {"#.##", 0, ""},
               {"#", 0, ""},
               {".00", 12.5, "12,50"},
               {"#,##0.00", 1234567.891, "1.234.567,89"},
               {"#,##0.00", -1234567.891, "-1.234.567,89"},
               {"#,##0.00", 0.5, "0,50"},
               {"#,##0", 1e15, "1.000.000.000.000.000"},
               {"#,##0", 999, "999"},
               {"0.0.0", 1.25, "1,25"}},
              FormatSettings::turkish());
    expectAll({{"#,##0.00", 1234567.891, "1,234,567.89"}, {"0.###", 0.1, "0.1"}},
              FormatSettings::invariant());
}

TEST(FormatFloat, RoundsHalfAwayFromZeroOnTheDecimalValue)
{
    // The double nearest to 1.005 lies slightly below it, so rounding the binary value would give
    // 1,00. The expected 1,01 needs the decimal digits rounded instead. A negative value that
    // rounds to zero loses its minus sign.
    expectAll({{"0", 0.5, "1"},
               {"0", 1.5, "2"},
               {"0", 2.5, "3"},
               {"0", -2.5, "-3"},
               {"0", 0.49, "0"},
               {"0", -0.4, "0"},
               {"0.00", 1.005, "1,01"},
               {"0.00", 2.675, "2,68"},
               {"0.00", 0.125, "0,13"},
               {"0.00", -0.125, "-0,13"},
               {"#,##0.00", 999.995, "1.000,00"},
               {"0.0", 0.05, "0,1"},
               {"0.00", -0.001, "0,00"}},
              FormatSettings::turkish());
}

TEST(FormatFloat, SectionsForNegativeAndZero)
{
    // The sections apply to positive, negative and zero values in that order. Rounding has a say:
    // 0.001 would print as 0,00 and therefore takes the zero section. The negative section writes
    // its own sign, as in (5,00); if it is empty, the first section is used with a minus in front.
    expectAll({{"0.00;(0.00);'sıfır'", 5, "5,00"},
               {"0.00;(0.00);'sıfır'", -5, "(5,00)"},
               {"0.00;(0.00);'sıfır'", 0, "sıfır"},
               {"0.00;(0.00);'sıfır'", 0.001, "sıfır"},
               {"0.00;(0.00);'sıfır'", -0.001, "sıfır"},
               {"0.00;(0.00)", -0.001, "0,00"},
               {"0.00;;Yok", -5, "-5,00"},
               {"0.00;;Yok", 0, "Yok"},
               {"#,##0;-#,##0;-", 0, "-"},
               {"#,##0;-#,##0;-", -1500, "-1.500"},
               {";;", 1.5, "1,5"}},
              FormatSettings::turkish());
}

TEST(FormatFloat, QuotedLiterals)
{
    // Quoted text is copied untouched: a semicolon in it starts no new section, and # or 0 in it
    // are no placeholders.
    expectAll({{"\"TL \"#,##0.00", 1500, "TL 1.500,00"},
               {"#,##0.00' TL'", -1500, "-1.500,00 TL"},
               {"0' ;x'", 5, "5 ;x"},
               {"'#0.'0", 5, "#0.5"},
               {"0 adet", 3, "3 adet"},
               {"'açık", 5, "açık"}},
              FormatSettings::turkish());
}

TEST(FormatFloat, ExponentNotation)
{
    // The integer placeholders set how many digits stand before the comma: 00.0E+0 writes 1234.5
    // as 12,3E+2. E+ prints the sign of the exponent in any case, E- only a minus. Rounding 9.999
    // gives 10.00, which is shifted to 1,00E+01.
    expectAll({{"0.00E+00", 1234.5, "1,23E+03"},
               {"0.00E+00", -1234.5, "-1,23E+03"},
               {"0.00E+00", 0.000123, "1,23E-04"},
               {"0.00E-00", 1234.5, "1,23E03"},
               {"0.00E-00", 0.000123, "1,23E-04"},
               {"0.0e+0", 1234.5, "1,2e+3"},
               {"00.0E+0", 1234.5, "12,3E+2"},
               {"0.00E+00", 9.999, "1,00E+01"},
               {"0.00E+00", 0, "0,00E+00"},
               {"0.##E+000", 1500, "1,5E+003"}},
              FormatSettings::turkish());
}

TEST(FormatFloat, EmptyFormatIsTheGeneralFormat)
{
    // 0.1 + 0.2 is slightly more than 0.3 as a double; the general format drops that tail. It
    // turns to an exponent for very large and very small values.
    expectAll({{"", 1234.5, "1234,5"},
               {"", 0, "0"},
               {"", -0.5, "-0,5"},
               {"", 0.1 + 0.2, "0,3"},
               {"", 1e20, "1E20"},
               {"", 1.5e-7, "1,5E-7"},
               {"", 0.0001, "0,0001"},
               {"", 123456789012345.0, "123456789012345"}},
              FormatSettings::turkish());
    EXPECT_EQ(formatFloat("", 1234.5, FormatSettings::invariant()), "1234.5");
}

TEST(FormatFloat, NonFiniteValues)
{
    const auto& fs = FormatSettings::turkish();
    // The format has no effect on these three values.
    EXPECT_EQ(formatFloat("0.00", std::numeric_limits<double>::quiet_NaN(), fs), "NAN");
    EXPECT_EQ(formatFloat("0.00", std::numeric_limits<double>::infinity(), fs), "INF");
    EXPECT_EQ(formatFloat("0.00", -std::numeric_limits<double>::infinity(), fs), "-INF");
}

} // namespace
