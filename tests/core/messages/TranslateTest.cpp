/*
 * Checks how Translate and TranslateFmt use an installed lookup function and when they fall back
 * to the source text. The fixture fills a small dictionary and installs lookUp; the plain test
 * runs with none installed.
 */
#include "core/messages/Translate.h"

#include "platform/text/DelphiFormat.h"

#include <QHash>
#include <gtest/gtest.h>

namespace {

QHash<QString, QString>& dictionary()
{
    static QHash<QString, QString> d;
    return d;
}

QString lookUp(const QString& text, bool)
{
    // An unknown text gives an empty string, so a missing translation reaches Translate as a blank
    // one.
    return dictionary().value(text);
}

struct TranslateFixture : ::testing::Test
{
    void SetUp() override
    {
        // "%s records %d" wants two arguments where the source wants one, which forces the
        // fallback for "%d kayıt".
        dictionary() = {
            {"Kaydet", "Save"}, {"Boş", "   "}, {"%d kayıt", "%s records %d"}, {"%d oda", "%d rooms"}};
        SetTranslateTextFunction(lookUp);
    }
    // The installed function is global and would otherwise reach tests that expect no service.
    void TearDown() override { SetTranslateTextFunction(nullptr); }
};

} // namespace

TEST(Translate, WithoutTheServiceTextsStayAsTheyAre)
{
    EXPECT_EQ(Translate(QStringLiteral("Kaydet")), QStringLiteral("Kaydet"));
    EXPECT_EQ(TranslateFmt(QStringLiteral("%d oda"), {3}), QStringLiteral("3 oda"));
}

TEST_F(TranslateFixture, ABlankOrMissingTranslationGivesTheTextItself)
{
    EXPECT_EQ(Translate(QStringLiteral("Kaydet"), tkScreenText), QStringLiteral("Save"));
    EXPECT_EQ(Translate(QStringLiteral("Boş"), tkMessage), QStringLiteral("Boş"));
    EXPECT_EQ(Translate(QStringLiteral("Yok")), QStringLiteral("Yok"));
}

TEST_F(TranslateFixture, TranslateFmtFallsBackToTheSourceWhenPlaceholdersDoNotFit)
{
    EXPECT_EQ(TranslateFmt(QStringLiteral("%d oda"), {3}), QStringLiteral("3 rooms"));
    EXPECT_EQ(TranslateFmt(QStringLiteral("%d kayıt"), {3}), QStringLiteral("3 kayıt"));
    // A text argument does not fit %d in the source either, so no fallback is left and the error
    // reaches the caller.
    EXPECT_THROW(TranslateFmt(QStringLiteral("%d oda"), {QStringLiteral("x")}), text::FormatError);
}
