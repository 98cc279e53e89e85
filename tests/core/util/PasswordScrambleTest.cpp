/*
 * Checks that ScramblePassword turns each character into a group of three digits and that
 * UnscramblePassword reverses it, also for empty text and Turkish letters. The other cases cover
 * equal characters, damaged digit strings and a character that is refused.
 */
#include "core/util/PasswordScramble.h"

#include <gtest/gtest.h>

namespace {

TEST(PasswordScrambleTest, RoundTripsWithThreeDigitsPerCharacter)
{
    for (const QString& password : {QString(), QStringLiteral("1"), QStringLiteral("12345678"),
                                    QStringLiteral("ŞİFRE ığüşöç"), QStringLiteral("a;b}c'\"")}) {
        const QString digits = ScramblePassword(password);
        EXPECT_EQ(digits.size(), password.size() * 3) << password.toStdString();
        for (QChar c : digits)
            EXPECT_TRUE(c.isDigit());
        EXPECT_EQ(UnscramblePassword(digits), password);
    }
}

TEST(PasswordScrambleTest, EqualCharactersGiveDifferentGroups)
{
    const QString digits = ScramblePassword(QStringLiteral("AAAA"));
    EXPECT_NE(digits.mid(0, 3), digits.mid(3, 3));
    // 065 is the decimal code of A, so this rules out plain character codes written side by side.
    EXPECT_NE(digits, QStringLiteral("065065065065"));
}

TEST(PasswordScrambleTest, UnscrambleIgnoresAShorterRestAndForeignGroups)
{
    const QString digits = ScramblePassword(QStringLiteral("AB"));
    EXPECT_EQ(UnscramblePassword(digits + QStringLiteral("12")), QStringLiteral("AB"));
    // The group x1y is dropped, so two groups give one character.
    EXPECT_EQ(UnscramblePassword(digits.left(3) + QStringLiteral("x1y")).size(), 1);
    EXPECT_EQ(UnscramblePassword(QString()), QString());
}

TEST(PasswordScrambleTest, CharactersOutsideTheStorableRangeAreRefused)
{
    // The refusal is an exception, not a lossy group.
    EXPECT_THROW(ScramblePassword(QStringLiteral("€")), std::invalid_argument);
}

} // namespace
