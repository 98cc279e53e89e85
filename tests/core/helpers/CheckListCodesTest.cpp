/*
 * Checks how a code is cut from a list entry and looked up in a list of codes wrapped in commas.
 */
#include "core/helpers/CheckListChoice.h"

#include <gtest/gtest.h>

TEST(CheckListCodes, CodeIsTheTextUpToTheFirstBlank)
{
    EXPECT_EQ(CheckListCode(QStringLiteral("A x")), QStringLiteral("A"));
    EXPECT_EQ(CheckListCode(QStringLiteral("01 Merkez Şube")), QStringLiteral("01"));
    EXPECT_EQ(CheckListCode(QStringLiteral("TEK")), QStringLiteral("TEK"));
}

// The commas make the match exact: ",AB," contains A but not ",A,". No codes give an empty string,
// not a pair of commas.
TEST(CheckListCodes, ListedCodesAreBetweenCommas)
{
    EXPECT_TRUE(IsCodeListed(QStringLiteral("A x"), QStringLiteral(",A,C,")));
    EXPECT_FALSE(IsCodeListed(QStringLiteral("B y"), QStringLiteral(",A,C,")));
    EXPECT_FALSE(IsCodeListed(QStringLiteral("A x"), QStringLiteral(",AB,")));
    EXPECT_FALSE(IsCodeListed(QStringLiteral("A x"), QString()));
    EXPECT_EQ(CodeListOf({QStringLiteral("A"), QStringLiteral("C")}), QStringLiteral(",A,C,"));
    EXPECT_EQ(CodeListOf({}), QString());
}
