/*
 * Checks that strToInt accepts blanks around a number and refuses other text with an exception
 * whose message names that text unchanged.
 */
#include "platform/text/IntegerText.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(IntegerTextTest, IntegersWithBlanksAroundThemAndTheConversionError)
{
    EXPECT_EQ(text::strToInt(QStringLiteral("12")), 12);
    EXPECT_EQ(text::strToInt(QStringLiteral(" -7 ")), -7);
    for (const char* bad : {"", "1 2", "3.5", "abc", "99999999999"}) {
        // A return without an exception reaches ADD_FAILURE. 99999999999 holds nothing but digits
        // and is refused for its size.
        try {
            text::strToInt(QString::fromLatin1(bad));
            ADD_FAILURE() << bad;
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(QString::fromUtf8(error.what()), text::notAnIntegerMessage(QString::fromLatin1(bad)));
        }
    }
    EXPECT_EQ(text::notAnIntegerMessage(QStringLiteral("x")),
              QStringLiteral("'x' is not a valid integer value"));
}

} // namespace
