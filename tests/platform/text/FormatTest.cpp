/*
 * Runs tables of pattern, arguments and expected text through text::format and compares the
 * results exactly. expectAll does this for one table under the settings it is handed, so the
 * expected separators and currency signs depend on that object and not on the machine's locale. A
 * last group checks that a pattern and arguments that do not fit together raise FormatError.
 */
#include "platform/text/DelphiFormat.h"

#include <gtest/gtest.h>

using text::format;
using text::FormatError;
using text::FormatSettings;

namespace {

struct FormatCase
{
    const char* format;
    QVariantList args;
    const char* expected;
};

void expectAll(std::initializer_list<FormatCase> cases, const FormatSettings& fs)
{
    for (const FormatCase& c : cases) {
        EXPECT_EQ(format(QString::fromUtf8(c.format), c.args, fs), QString::fromUtf8(c.expected))
            << "format \"" << c.format << "\"";
    }
}

TEST(Format, Integers)
{
    // The stored type of the argument sets the width of a negative hex value: the int -1 gives
    // eight F, the qint64 -1 sixteen.
    expectAll({{"%d", {42}, "42"},
               {"%d", {-42}, "-42"},
               {"%5d", {42}, "   42"},
               {"%-5d|", {42}, "42   |"},
               {"%.4d", {-42}, "-0042"},
               {"%d", {qint64(-9000000000)}, "-9000000000"},
               {"%u", {-1}, "4294967295"},
               {"%x", {255}, "FF"},
               {"%.4x", {255}, "00FF"},
               {"%x", {-1}, "FFFFFFFF"},
               {"%x", {qint64(-1)}, "FFFFFFFFFFFFFFFF"},
               {"%*d", {5, 42}, "   42"}},
              FormatSettings::turkish());
}

TEST(Format, Strings)
{
    // An index moves the running position: after %0:s the plain %s takes argument 1, hence "b a
    // b". Arguments the pattern does not use are ignored, as in the last row.
    expectAll({{"%s", {"abc"}, "abc"},
               {"%5s", {"abc"}, "  abc"},
               {"%-5s|", {"abc"}, "abc  |"},
               {"%.2s", {"abc"}, "ab"},
               {"%s=%s", {"Şube", QString()}, "Şube="},
               {"%1:s %0:s %s", {"a", "b"}, "b a b"},
               {"100%%", {}, "100%"},
               {"", {}, ""},
               {"düz metin", {1}, "düz metin"}},
              FormatSettings::turkish());
}

TEST(Format, FloatsWithTheLocale)
{
    // Halves round away from zero (2.5 to 3, -0.0005 to -0,001), and a result that rounds to zero
    // loses its minus. For %e the precision counts all significant digits, so %.3e gives 1,23. In
    // %-*.*f the 8 and the 1 are width and precision, taken before the value.
    expectAll({{"%f", {1234.5}, "1234,50"},
               {"%.3f", {-0.0005}, "-0,001"},
               {"%.0f", {2.5}, "3"},
               {"%.2f", {-0.001}, "0,00"},
               {"%f", {3}, "3,00"},
               {"%n", {1234.5}, "1.234,50"},
               {"%2.2n", {1234.5}, "1.234,50"},
               {"%12.2n", {-1234.5}, "   -1.234,50"},
               {"%.0n", {1234567}, "1.234.567"},
               {"%e", {1234.5}, "1,23450000000000E+003"},
               {"%.3e", {-0.00012345}, "-1,23E-004"},
               {"%g", {1234.5}, "1234,5"},
               {"%g", {1e20}, "1E20"},
               {"%m", {1234.5}, "1.234,50 TL"},
               {"%m", {-1234.5}, "-1.234,50 TL"},
               {"%-*.*f|", {8, 1, 2.25}, "2,3     |"}},
              FormatSettings::turkish());
    expectAll({{"%n", {1234.5}, "1,234.50"}, {"%m", {-5}, "(¤5.00)"}, {"%.1f", {0.25}, "0.3"}},
              FormatSettings::invariant());
}

TEST(Format, MismatchesThrow)
{
    const auto& fs = FormatSettings::turkish();
    // Arguments are not converted to fit: 1.5 is refused for %d, 5 for %s.
    EXPECT_THROW(format("%d", {"x"}, fs), FormatError);
    EXPECT_THROW(format("%d", {1.5}, fs), FormatError);
    EXPECT_THROW(format("%s", {5}, fs), FormatError);
    EXPECT_THROW(format("%f", {"1,5"}, fs), FormatError);
    EXPECT_THROW(format("%d %d", {1}, fs), FormatError);
    EXPECT_THROW(format("%", {1}, fs), FormatError);
    EXPECT_THROW(format("%q", {1}, fs), FormatError);
    EXPECT_THROW(format("%*d", {"5", 1}, fs), FormatError);
}

} // namespace
