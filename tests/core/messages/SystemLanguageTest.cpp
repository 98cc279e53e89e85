/*
 * Checks which language names count as Turkish, and that the system-language functions agree with
 * each other.
 */
#include "core/messages/SystemLanguage.h"

#include <gtest/gtest.h>

TEST(SystemLanguage, TurkishNamesInEitherLanguageAndCase)
{
    struct Case
    {
        QString name;
        bool turkish;
    };
    const Case cases[] = {
        {"Turkish (Turkey)", true},
        {"Türkçe (Türkiye)", true},
        {"TURKISH", true},
        {"TÜRKİYE", true},
        {"English (United States)", false},
        {"turkish (turkey)", false}, // the tests are case-sensitive
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsTurkishLanguageName(c.name), c.turkish) << c.name.toStdString();
}

TEST(SystemLanguage, NameIsAtMost50Characters)
{
    EXPECT_LE(SystemLanguageName().size(), 50);
    // Comparing the two functions, rather than expecting a fixed language, lets the test hold on a
    // machine of any language.
    EXPECT_EQ(IsTurkishSystem(), IsTurkishLanguageName(SystemLanguageName()));
}
