/*
 * Checks the Turkish case mapping, for whole strings and single characters, and the
 * case-insensitive ordering that follows the Turkish alphabet. Each compared pair goes through the
 * QString and the UTF-8 comparison in both directions, so the two must agree on the order, and
 * swapping the texts must flip the sign.
 */
#include "platform/text/TurkishText.h"

#include <gtest/gtest.h>

using namespace text;

namespace {

TEST(TurkishText, UpperAndLowerCaseTheDottedAndDotlessI)
{
    EXPECT_EQ(turkishUpper(QStringLiteral("istanbul ılık çğöşü")), QStringLiteral("İSTANBUL ILIK ÇĞÖŞÜ"));
    EXPECT_EQ(turkishLower(QStringLiteral("İSTANBUL ILIK ÇĞÖŞÜ")), QStringLiteral("istanbul ılık çğöşü"));
    EXPECT_EQ(turkishUpper(QStringLiteral("abc-123")), QStringLiteral("ABC-123"));
    EXPECT_EQ(turkishUpper(QChar(u'i')), QChar(0x0130));
    EXPECT_EQ(turkishUpper(QChar(0x0131)), QChar(u'I'));
    EXPECT_EQ(turkishLower(QChar(u'I')), QChar(0x0131));
    EXPECT_EQ(turkishLower(QChar(0x0130)), QChar(u'i'));
    EXPECT_EQ(turkishUpper(QChar(u'ü')), QChar(u'Ü'));
}

TEST(TurkishText, ComparesCaseInsensitivelyInAlphabeticalOrder)
{
    struct Case
    {
        const char* a;
        const char* b;
        int sign;
    };
    // "I" counts as ı, which comes before i, so "i" against "I" gives 1. The first differing
    // letter decides: Ç follows C, so "Çiçek" comes after "Ciro"; a text that is a prefix of the
    // other comes first.
    const Case cases[] = {
        {"istanbul", "İSTANBUL", 0},
        {"ılık", "ILIK", 0},
        {"Şube", "şUBE", 0},
        {"", "", 0},
        {"i", "I", 1},
        {"c", "ç", -1},
        {"ç", "d", -1},
        {"ı", "i", -1},
        {"g", "ğ", -1},
        {"ö", "p", -1},
        {"Ş", "s", 1},
        {"ü", "z", -1},
        {"abc", "abcd", -1},
        {"1", "a", -1},
        {"Çiçek", "Ciro", 1},
        {"ünal", "Zeki", -1},
        {"abcç", "ABCD", -1},
        {"ab", "abç", -1},
        {"Işık", "ISIK", 1},
        {"KODU", "kodu", 0},
        {"Kullanıcı", "KULLANICI", 0},
        {"Ä", "a", 1},
    };
    for (const Case& c : cases) {
        const int result = turkishCompareCaseInsensitive(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        // Reduces the result to -1, 0 or 1, since its size carries no meaning here.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
        const int reverse = turkishCompareCaseInsensitive(QString::fromUtf8(c.b), QString::fromUtf8(c.a));
        EXPECT_EQ((reverse > 0) - (reverse < 0), -c.sign) << c.b << " vs " << c.a;
        const int utf8 = turkishCompareCaseInsensitiveUtf8(c.a, qstrlen(c.a), c.b, qstrlen(c.b));
        EXPECT_EQ((utf8 > 0) - (utf8 < 0), c.sign) << c.a << " vs " << c.b << " (UTF-8)";
        const int utf8Reverse = turkishCompareCaseInsensitiveUtf8(c.b, qstrlen(c.b), c.a, qstrlen(c.a));
        EXPECT_EQ((utf8Reverse > 0) - (utf8Reverse < 0), -c.sign) << c.b << " vs " << c.a << " (UTF-8)";
    }
}

} // namespace
