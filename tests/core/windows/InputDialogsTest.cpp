/*
 * Tests the modal input dialogs without a user. For ReplaceWordDialog a callback operates the real
 * widgets, found by their object names, while AskText gets its answers from a scripted UI service.
 */
#include "core/windows/InputDialogs.h"

#include "support/ModalDriver.h"
#include "support/ScriptedUiServices.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using testsupport::onNextModal;

TEST(ReplaceWordDialog, OkGivesTheWordAndTheReplaceAllBox)
{
    QString caption;
    // Has to be set up before the dialog opens, because the call below returns only after a button
    // was clicked.
    onNextModal([&caption](QWidget* modal) {
        caption = modal->windowTitle();
        modal->findChild<QLineEdit*>(QStringLiteral("Edit"))->setText(QStringLiteral("yeni"));
        modal->findChild<QCheckBox*>(QStringLiteral("ReplaceAll"))->setChecked(true);
        modal->findChild<QPushButton*>(QStringLiteral("Tamam"))->click();
    });
    QString value = QStringLiteral("eski");
    bool replaceAll = false;
    EXPECT_TRUE(
        ReplaceWordDialog(QStringLiteral("Değiştir"), QStringLiteral("Yeni kelime"), value, replaceAll));
    EXPECT_EQ(caption, QStringLiteral("Değiştir"));
    EXPECT_EQ(value, QStringLiteral("yeni"));
    EXPECT_TRUE(replaceAll);
}

TEST(ReplaceWordDialog, CancelLeavesTheValue)
{
    onNextModal([](QWidget* modal) {
        modal->findChild<QLineEdit*>(QStringLiteral("Edit"))->setText(QStringLiteral("yeni"));
        modal->findChild<QPushButton*>(QStringLiteral("Iptal"))->click();
    });
    QString value = QStringLiteral("eski");
    bool replaceAll = false;
    EXPECT_FALSE(
        ReplaceWordDialog(QStringLiteral("Değiştir"), QStringLiteral("Yeni kelime"), value, replaceAll));
    // The callback typed a new word before cancelling, so the old value shows that the edit's text
    // is handed over only on OK.
    EXPECT_EQ(value, QStringLiteral("eski"));
}

TEST(AskText, TheTypedTextOrEmpty)
{
    testsupport::ScriptedUiServices ui;
    // Answers are used up in call order: the first AskText gets the text, the second the cancel.
    ui.answerText(QStringLiteral("KORVANA2")).cancelInput();
    EXPECT_EQ(AskText(QStringLiteral("Veritabanı Adı")), QStringLiteral("KORVANA2"));
    EXPECT_EQ(AskText(QStringLiteral("Veritabanı Adı")), QString());
    EXPECT_EQ(ui.asked().at(0).caption, QStringLiteral("Bilgi Sor"));
    EXPECT_EQ(ui.asked().at(0).text, QStringLiteral("Veritabanı Adı"));
}
