/*
 * Pins down the Turkish wording of amounts at three levels: a group of up to three digits, a whole
 * number made of such groups, and a lira amount with its kuruş. Blanks and capitals differ between
 * the levels, so the expected texts are exact.
 */
#include "core/util/AmountInWords.h"

#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>

namespace {

TEST(AmountInWords, SpellsLiraAndKurus)
{
    struct Case
    {
        double amount;
        const char* words;
    };
    // 12.999 rounds to 13.00 and carries into the lira, while the exact half in 0.125 goes down to
    // 12 kuruş. Negative, infinite and NaN amounts give the bare unit. A single thousand is "bin"
    // without "bir".
    const Case cases[] = {
        {1234.56, "Bin ikiyüz otuz dört TL- elli altı KR"},
        {100, "Yüz TL"},
        {1100, "Binyüz TL"},
        {2100, "İki binyüz TL"},
        {0.5, "TL- elli KR"},
        {12.999, "On üç TL"},
        {1e12, "Bir trilyon TL"},
        {5e12 + 1e6, "Beş trilyon bir milyon TL"},
        {-5, "TL"},
        {-0.5, "TL"},
        {0, "TL"},
        {1, "Bir TL"},
        {21.07, "Yirmi bir TL- yedi KR"},
        {111111, "Yüz on bir binyüz on bir TL"},
        {1001000, "Bir milyon bin TL"},
        {2000000001, "İki milyar bir TL"},
        {0.125, "TL- on iki KR"},
        {std::numeric_limits<double>::infinity(), "TL"},
        {std::numeric_limits<double>::quiet_NaN(), "TL"},
        {999999999999999,
         "Dokuzyüz doksan dokuz trilyon dokuzyüz doksan dokuz milyar dokuzyüz doksan dokuz milyon "
         "dokuzyüz doksan dokuz bin dokuzyüz doksan dokuz TL"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AmountInWords(c.amount), QString::fromUtf8(c.words)) << "amount " << c.amount;
}

TEST(AmountInWords, NumberToWordsKeepsTheLeadingBlank)
{
    EXPECT_EQ(NumberToWords(1234), QStringLiteral("Bin ikiyüz otuz dört"));
    EXPECT_EQ(NumberToWords(56), QStringLiteral(" elli altı"));
    // A half goes up here, so 2.5 is spelled as three.
    EXPECT_EQ(NumberToWords(2.5), QStringLiteral(" üç"));
    EXPECT_EQ(NumberToWords(0), QString());
    EXPECT_EQ(NumberToWords(-3), QString());
}

TEST(AmountInWords, GroupToWordsSpellsThreeDigits)
{
    // One hundred is "yüz" with no leading blank, unlike " ikiyüz", which is why 1100 reads
    // "Binyüz".
    EXPECT_EQ(GroupToWords("111"), QStringLiteral("yüz on bir"));
    EXPECT_EQ(GroupToWords("021"), QStringLiteral(" yirmi bir"));
    EXPECT_EQ(GroupToWords("200"), QStringLiteral(" ikiyüz"));
    EXPECT_EQ(GroupToWords("909"), QStringLiteral(" dokuzyüz dokuz"));
    EXPECT_EQ(GroupToWords("000"), QString());
    EXPECT_EQ(GroupToWords("7"), QStringLiteral(" yedi"));
    EXPECT_THROW(GroupToWords("1a2"), std::invalid_argument);
    EXPECT_THROW(GroupToWords("1234"), std::invalid_argument);
}

} // namespace
