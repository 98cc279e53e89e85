/*
 * Checks how a single value becomes display text under a DisplayFormat and the Turkish locale
 * settings. Each table row fills a fresh format with a kind, a format string and separators, then
 * compares the result of formatDisplayValue with the expected text. A separate test switches on
 * the hiding of zeros, which the table leaves off.
 */
#include "platform/report/model/DisplayFormat.h"
#include "platform/report/ReportError.h"
#include "platform/report/engine/ValueFormatter.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace report;

namespace {

struct FormatCase
{
    const char* name;
    DisplayKind kind;
    const char* format;
    QVariant value;
    const char* expected;
    // Rows that leave out both separators expect the Turkish ones, a dot for thousands and a comma
    // for decimals. OwnSeparators sets both and turns 1.234,50 into 1,234.50.
    const char* decimalSeparator = "";
    const char* thousandSeparator = "";
};

class DisplayFormatTest : public ::testing::TestWithParam<FormatCase>
{
};

// Halves round away from zero here: 1234.5 without decimals gives 1.235. The 2 before the point is
// a minimum width, so 7 becomes " 7". A number under a date format counts days from 30.12.1899,
// which makes 45000 the 15.03.2023. For Boolean, true picks the text after the comma.
const FormatCase kFormats[] = {
    {"FormatN", DisplayKind::Numeric, "%2.2n", 1234567.891, "1.234.567,89"},
    {"FormatNNoDecimals", DisplayKind::Numeric, "%2.0n", 1234.5, "1.235"},
    {"FormatF", DisplayKind::Numeric, "%2.2f", 12.345, "12,35"},
    {"FormatFPadsToWidth", DisplayKind::Numeric, "%2.0f", qlonglong(7), " 7"},
    {"FormatD", DisplayKind::Numeric, "%d", 41.6, "42"},
    {"FloatMask", DisplayKind::Numeric, "#,##0.00", 1234.5, "1.234,50"},
    {"OwnSeparators", DisplayKind::Numeric, "#,##0.00", 1234.5, "1,234.50", ".", ","},
    {"TextIsNotFormatted", DisplayKind::Numeric, "%2.2n", QStringLiteral("abc"), "abc"},
    {"NullIsEmpty", DisplayKind::Numeric, "%2.2n", QVariant(), ""},
    {"HourMinute", DisplayKind::DateTime, "HH:MM", QDateTime(QDate(2024, 5, 6), QTime(9, 5)), "09:05"},
    {"DateMask", DisplayKind::DateTime, "dd.mm.yyyy", QDate(2024, 5, 6), "06.05.2024"},
    {"DelphiNumberAsDate", DisplayKind::DateTime, "dd.mm.yyyy", 45000.0, "15.03.2023"},
    {"Boolean", DisplayKind::Boolean, "Hayır,Evet", true, "Evet"},
    {"NoFormatDate", DisplayKind::Text, "", QDate(2024, 5, 6), "06.05.2024"},
    {"NoFormatFloat", DisplayKind::Text, "", 2.5, "2,5"},
};

TEST_P(DisplayFormatTest, formats)
{
    const FormatCase& c = GetParam();
    DisplayFormat format;
    format.setKind(c.kind);
    format.setFormatString(QString::fromUtf8(c.format));
    format.setDecimalSeparator(QString::fromLatin1(c.decimalSeparator));
    format.setThousandSeparator(QString::fromLatin1(c.thousandSeparator));
    EXPECT_EQ(formatDisplayValue(c.value, &format, false, text::FormatSettings::turkish()),
              QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Table, DisplayFormatTest, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

// The type of the value decides, not its look: 0.0 and the integer 0 vanish, while the text "0"
// stays. 0.5 stays too, so the test for zero is made on the value and not on a rounded form.
TEST(DisplayFormatHideZerosTest, hidesOnlyZeroNumbers)
{
    DisplayFormat format;
    const auto& fs = text::FormatSettings::turkish();
    EXPECT_EQ(formatDisplayValue(0.0, &format, true, fs), QString());
    EXPECT_EQ(formatDisplayValue(qlonglong(0), &format, true, fs), QString());
    EXPECT_EQ(formatDisplayValue(QStringLiteral("0"), &format, true, fs), QStringLiteral("0"));
    EXPECT_EQ(formatDisplayValue(0.5, &format, true, fs), QStringLiteral("0,5"));
}

} // namespace
