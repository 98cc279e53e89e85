/*
 * Runs numberFromText over one table of accepted and refused texts, where nullopt stands for a
 * refusal and the comparison of doubles is exact.
 */
#include "platform/text/NumberText.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(NumberTextTest, TypedAndStoredNumbers)
{
    struct Case
    {
        const char* text;
        std::optional<double> value;
    };
    // A single dot is a decimal point, so "1.234" is 1.234; a comma after it makes it a group
    // mark, so "1.234,5" is 1234.5. Repeated dots also group, but "1.2.3" fails as its groups lack
    // three digits. Values too large for a double are refused and do not become infinity.
    const Case cases[] = {
        {"12", 12},
        {" -7 ", -7},
        {"+3", 3},
        {"1.5", 1.5},
        {"1,5", 1.5},
        {",5", 0.5},
        {"2.", 2},
        {"1.234", 1.234},
        {"1.234,5", 1234.5},
        {"12.345.678", 12345678},
        {"1e3", 1000},
        {"2,5E-2", 0.025},
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {"", std::nullopt},
        {"inf", std::nullopt},
        {"-inf", std::nullopt},
        {"+INF", std::nullopt},
        {"infinity", std::nullopt},
        {"nan", std::nullopt},
        {"NaN", std::nullopt},
        {"1e999", std::nullopt},
        {"-1e999", std::nullopt},
        {"0x10", std::nullopt},
        {"1,234.5", std::nullopt},
        {"1,2,3", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1 000", std::nullopt},
        {"12abc", std::nullopt},
        {"e5", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text::numberFromText(QString::fromLatin1(c.text)), c.value) << '"' << c.text << '"';
}

} // namespace
