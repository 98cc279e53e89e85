/*
 * Pins down how SecretText guards its value: no implicit conversion in either direction, masked
 * debug output, and clearing that affects only the holder it is called on. The tests read the
 * value back through reveal().
 */
#include "einvoice/SecretText.h"

#include <QDebug>
#include <gtest/gtest.h>
#include <type_traits>

namespace {

static_assert(!std::is_convertible_v<SecretText, QString>, "a secret never turns into text on its own");
static_assert(!std::is_convertible_v<QString, SecretText>, "a secret is made on purpose");

QString debugText(const SecretText& secret)
{
    QString out;
    // The temporary QDebug ends with this statement, which flushes its text into out before the
    // return.
    QDebug(&out) << secret;
    return out;
}

TEST(SecretTextTest, DebugOutputNeverShowsTheValue)
{
    const SecretText secret(QStringLiteral("gizli-Şifre"));
    EXPECT_FALSE(debugText(secret).contains(QStringLiteral("gizli")));
    EXPECT_TRUE(debugText(secret).contains(QStringLiteral("****")));
    EXPECT_EQ(secret.reveal(), QStringLiteral("gizli-Şifre"));
}

TEST(SecretTextTest, ClearingOneHolderLeavesItsCopiesIntact)
{
    // repeated(3) builds a new buffer at run time, so clear() meets heap data that the copy may
    // share, unlike the literal case below.
    SecretText original(QStringLiteral("p@ss").repeated(3));
    const SecretText copy = original;
    original.clear();
    EXPECT_TRUE(original.isEmpty());
    EXPECT_EQ(copy.reveal(), QStringLiteral("p@ssp@ssp@ss"));
}

TEST(SecretTextTest, AssignmentReplacesTheValue)
{
    SecretText secret(QStringLiteral("eski").repeated(2));
    secret = SecretText(QStringLiteral("yeni"));
    EXPECT_EQ(secret.reveal(), QStringLiteral("yeni"));
    // After the move only moved is read; secret is left alone.
    SecretText moved = std::move(secret);
    EXPECT_EQ(moved.reveal(), QStringLiteral("yeni"));
    EXPECT_EQ(moved, SecretText(QStringLiteral("yeni")));
}

TEST(SecretTextTest, LiteralValuesAreNeverWrittenTo)
{
    // A literal's characters live in read-only memory; clearing must not touch them.
    SecretText secret{QStringLiteral("sabit")};
    secret.clear();
    EXPECT_TRUE(secret.isEmpty());
}

} // namespace
