/*
 * Checks the test double that answers the program's dialogs from a script, and the services that
 * are active when no script is. The double installs itself on construction and restores the former
 * services on destruction. Tests queue answers up front; each question takes the next one, and
 * every interaction is recorded for later comparison. A question without a fitting answer fails
 * the running test, and so does an answer left over at the end.
 */
#include "support/ScriptedUiServices.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using testsupport::ScriptedUiServices;
using testsupport::UiInteraction;
using ui::Answer;

TEST(ScriptedUiServices, InstallsItselfForItsLifetime)
{
    ui::UiServices* before = &ui::uiServices();
    {
        // The inner scope ends the double's lifetime, so the check after it sees whether the
        // former services are back.
        ScriptedUiServices uiDouble;
        EXPECT_EQ(&ui::uiServices(), &uiDouble);
    }
    EXPECT_EQ(&ui::uiServices(), before);
}

TEST(ScriptedUiServices, AnswersInOrderAndRecordsEveryInteraction)
{
    ScriptedUiServices uiDouble;
    // Six answers for six questions, used up in this order. The message further down needs no
    // answer but is recorded, which makes seven interactions in all.
    uiDouble.answerNo()
        .answerText("gizli")
        .cancelInput()
        .answerFile("/tmp/a.txt")
        .cancelFile()
        .answerCancel();

    ui::uiServices().message(ui::MessageKind::Warning, "Dikkat", "Uyarı");
    EXPECT_EQ(ui::uiServices().ask("Silinsin mi?", false, "Onay"), Answer::No);
    EXPECT_EQ(ui::uiServices().inputText("Şifre", "Şifrenizi giriniz", "", true), QString("gizli"));
    // A cancelled input is nullopt, which keeps it apart from an empty text the user confirmed.
    EXPECT_EQ(ui::uiServices().inputText("Ad", "Adı giriniz", "Ali"), std::nullopt);
    EXPECT_EQ(ui::uiServices().chooseOpenFile("Aç", "/tmp", "Metin (*.txt)"), QString("/tmp/a.txt"));
    EXPECT_EQ(ui::uiServices().chooseSaveFile("Kaydet", "/tmp", "*.csv"), std::nullopt);
    // The second argument offers Cancel as a choice, and the record then has a kind of its own,
    // AskWithCancel.
    EXPECT_EQ(ui::uiServices().ask("Kaydedilsin mi?", true), Answer::Cancel);
    EXPECT_EQ(uiDouble.pendingAnswers(), 0);

    using K = UiInteraction::Kind;
    const QList<UiInteraction>& asked = uiDouble.asked();
    // Must stop the test on a mismatch, because the loop below indexes the expected table by the
    // size of this list.
    ASSERT_EQ(asked.size(), 7);
    // The detail column depends on the kind: the initial text for an input, folder and filter
    // joined by a bar for a file dialog, and nothing for messages and questions.
    const struct
    {
        K kind;
        const char* text;
        const char* caption;
        const char* detail;
    } expected[] = {
        {K::Warning, "Dikkat", "Uyarı", ""},
        {K::Ask, "Silinsin mi?", "Onay", ""},
        {K::InputPassword, "Şifrenizi giriniz", "Şifre", ""},
        {K::InputText, "Adı giriniz", "Ad", "Ali"},
        {K::OpenFile, "Aç", "Aç", "/tmp|Metin (*.txt)"},
        {K::SaveFile, "Kaydet", "Kaydet", "/tmp|*.csv"},
        {K::AskWithCancel, "Kaydedilsin mi?", "", ""},
    };
    for (int i = 0; i < asked.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(asked[i].kind, expected[i].kind);
        EXPECT_EQ(asked[i].text, QString(expected[i].text));
        EXPECT_EQ(asked[i].caption, QString(expected[i].caption));
        EXPECT_EQ(asked[i].detail, QString(expected[i].detail));
    }
    EXPECT_EQ(uiDouble.messageTexts(), QStringList({"Dikkat"}));
}

TEST(ScriptedUiServices, UnexpectedQuestionFailsTheTest)
{
    // The double lives inside the block so that its destructor runs while failures are still being
    // caught.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUiServices uiDouble;
            ui::uiServices().ask("Emin misiniz?");
        },
        "unexpected yes/no question: \"Emin misiniz?\"");
    // The macro accepts exactly one failure, so after the mismatch the destructor must not report
    // the Yes as unused as well.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUiServices uiDouble;
            uiDouble.answerYes();
            ui::uiServices().inputText("Ad", "Adı giriniz", "");
        },
        "another kind of question");
}

TEST(ScriptedUiServices, UnusedAnswersFailTheTest)
{
    // Nothing is asked here, so the failure can come only from the double's destructor as the
    // block ends.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUiServices uiDouble;
            uiDouble.answerYes();
        },
        "never asked for");
}

// Outside a script the program's services fail the test with the text, and
// answer without a dialog that would wait for a click.
TEST(UnscriptedUiServices, EveryMessageAndQuestionFailsTheTestWithItsText)
{
    EXPECT_NONFATAL_FAILURE(
        ui::uiServices().message(ui::MessageKind::Error, "Veritabanı tabloları oluşturulamadı: KORVANA",
                                 "Hata"),
        "unscripted error: \"Veritabanı tabloları oluşturulamadı: KORVANA\" (caption \"Hata\")");
    // Starts as Yes, so that Cancel below proves the call returned it. The input text starts with
    // a value for the same reason.
    Answer answer = Answer::Yes;
    EXPECT_NONFATAL_FAILURE(answer = ui::uiServices().ask("Kaydedilsin mi?", true),
                            "unscripted yes/no/cancel question: \"Kaydedilsin mi?\"");
    EXPECT_EQ(answer, Answer::Cancel);
    std::optional<QString> input = QString("?");
    EXPECT_NONFATAL_FAILURE(input = ui::uiServices().inputText("Ad", "Adı giriniz", "Ali"),
                            "unscripted text input: \"Adı giriniz\"");
    EXPECT_EQ(input, std::nullopt);
}
