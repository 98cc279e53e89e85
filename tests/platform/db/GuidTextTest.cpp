/*
 * Checks the text form of GUIDs: written in upper case with braces, read back in either case with
 * or without braces, and refused as a null QUuid when malformed.
 */
#include "platform/db/GuidText.h"

#include <gtest/gtest.h>

namespace {

const QUuid Known = QUuid::fromString(QStringLiteral("{1b4e28ba-2fa1-11d2-883f-0016d3cca427}"));

TEST(GuidTextTest, StoredFormIsBracedUpperCase)
{
    EXPECT_EQ(db::guidText(Known), QStringLiteral("{1B4E28BA-2FA1-11D2-883F-0016D3CCA427}"));
    const QString made = db::newGuidText();
    // The value is random, so its form is checked by properties: upper-casing changes nothing, and
    // parsing and writing give the same text.
    EXPECT_EQ(made, made.toUpper());
    EXPECT_EQ(db::guidText(db::parseGuidText(made)), made);
    EXPECT_NE(db::newGuidText(), made);
}

TEST(GuidTextTest, ParsesWithOrWithoutBracesAndRefusesTheRest)
{
    for (const char* text :
         {"{1B4E28BA-2FA1-11D2-883F-0016D3CCA427}", "1b4e28ba-2fa1-11d2-883f-0016d3cca427",
          "  {1b4e28ba-2fa1-11d2-883f-0016D3CCA427} ", "{1b4e28ba-2fa1-11d2-883f-0016d3cca427"})
        EXPECT_EQ(db::parseGuidText(QString::fromLatin1(text)), Known) << text;
    // Length alone does not decide: "1B4E28BA2-FA1-..." has the right 36 characters, but its first
    // hyphen stands one place late.
    for (const char* text :
         {"", "1B4E28BA", "{1B4E28BA-2FA1-11D2-883F-0016D3CCA427}x", "1B4E28BA2FA111D2883F0016D3CCA427",
          "{1B4E28BA-2FA1-11D2-883F-0016D3CCA42G}", "{{1B4E28BA-2FA1-11D2-883F-0016D3CCA427}}",
          "1B4E28BA-2FA1-11D2-883F+0016D3CCA427", "1B4E28BA2-FA1-11D2-883F-0016D3CCA427",
          "1B4E28BA-2FA1-11D2-883F-0016D3CCA4271"})
        EXPECT_TRUE(db::parseGuidText(QString::fromLatin1(text)).isNull()) << text;
}

} // namespace
