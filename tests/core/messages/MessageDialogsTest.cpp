/*
 * Calls the message and question functions against ScriptedUiServices, which takes the place of
 * real dialogs. Answers are queued before the calls and used up in that order, while asked() keeps
 * the kind and text of each interaction for the checks afterwards.
 */
#include "core/messages/MessageDialogs.h"

#include "platform/stop/SilentAbort.h"
#include "support/ScriptedUiServices.h"

#include <gtest/gtest.h>

using testsupport::ScriptedUiServices;
using testsupport::UiInteraction;

TEST(MessageDialogs, MessagesReachTheUiServicesWithTheirKind)
{
    ScriptedUiServices ui;
    ShowMsg(QStringLiteral("Kayıt edildi."));
    ShowMsgFmt(QStringLiteral("%d kayıt aktarıldı."), {12});
    ShowWarning(QStringLiteral("Dikkat"));
    ASSERT_EQ(ui.asked().size(), 3);
    EXPECT_EQ(ui.asked().at(0).kind, UiInteraction::Kind::Information);
    EXPECT_EQ(ui.asked().at(1).text, QStringLiteral("12 kayıt aktarıldı."));
    EXPECT_EQ(ui.asked().at(2).kind, UiInteraction::Kind::Warning);
}

TEST(MessageDialogs, ShowErrorStopsTheCallerAfterTheMessage)
{
    ScriptedUiServices ui;
    bool returned = false;
    // The flag is set right after ShowError in the same lambda, so it stays false only if the
    // exception leaves ShowError itself and the caller's next step is skipped.
    auto action = [&returned] {
        ShowError(QStringLiteral("Bağlantı kurulamadı"));
        returned = true;
    };
    EXPECT_THROW(action(), stop::SilentAbort);
    EXPECT_FALSE(returned);
    ASSERT_EQ(ui.asked().size(), 1);
    EXPECT_EQ(ui.asked().at(0).kind, UiInteraction::Kind::Error);
    EXPECT_EQ(ui.asked().at(0).text, QStringLiteral("Bağlantı kurulamadı"));
}

TEST(MessageDialogs, ConfirmIsTrueOnlyOnYes)
{
    ScriptedUiServices ui;
    // The three answers serve the three calls below in turn, so adding a question in between would
    // shift the rest.
    ui.answerYes().answerNo().answerYes();
    EXPECT_TRUE(Confirm(QStringLiteral("Silinsin mi?")));
    EXPECT_FALSE(Confirm(QStringLiteral("Silinsin mi?")));
    EXPECT_TRUE(ConfirmFmt(QStringLiteral("%s silinsin mi?"), {QStringLiteral("Oda 101")}));
    EXPECT_EQ(ui.asked().at(0).kind, UiInteraction::Kind::Ask);
    EXPECT_EQ(ui.asked().at(2).text, QStringLiteral("Oda 101 silinsin mi?"));
}

TEST(MessageDialogs, AskYesNoOffersCancelAndCancelIsNo)
{
    ScriptedUiServices ui;
    ui.answerCancel().answerNo().answerYes();
    // Cancel and No both give false, so a caller of AskYesNo cannot tell them apart.
    EXPECT_FALSE(AskYesNo(QStringLiteral("Devam?")));
    EXPECT_FALSE(AskYesNo(QStringLiteral("Devam?")));
    EXPECT_TRUE(AskYesNo(QStringLiteral("Devam?")));
    EXPECT_EQ(ui.asked().at(0).kind, UiInteraction::Kind::AskWithCancel);
}
