/*
 * Runs the modal input dialogs without a user. A callback is registered with onNextModal before
 * the dialog opens; it finds the controls by object name, fills them and clicks a button, after
 * which the test compares the return value and the reference parameters. AskText is called with no
 * dialog class registered, so there only the error is examined.
 */
#include "core/messages/InputDialogs.h"

#include "support/ModalDriver.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <stdexcept>

using testsupport::onNextModal;

TEST(ReplaceWordDialog, OkGivesTheWordAndTheReplaceAllBox)
{
    QString caption;
    onNextModal([&caption](QWidget* modal) {
        // The title is copied out here because the widget is reachable only while the dialog is
        // open.
        caption = modal->windowTitle();
        modal->findChild<QLineEdit*>(QStringLiteral("Edit"))->setText(QStringLiteral("yeni"));
        modal->findChild<QCheckBox*>(QStringLiteral("ReplaceAll"))->setChecked(true);
        modal->findChild<QPushButton*>(QStringLiteral("Tamam"))->click();
    });
    QString value = QStringLiteral("eski");
    bool replaceAll = false;
    EXPECT_TRUE(ReplaceWordDialog(QStringLiteral("Değiştir"), QStringLiteral("Yeni kelime"), value, replaceAll));
    EXPECT_EQ(caption, QStringLiteral("Değiştir"));
    EXPECT_EQ(value, QStringLiteral("yeni"));
    EXPECT_TRUE(replaceAll);
}

TEST(ReplaceWordDialog, CancelLeavesTheValue)
{
    onNextModal([](QWidget* modal) {
        // Typing before the cancel shows that entered text is dropped; without it an unchanged
        // value would prove nothing.
        modal->findChild<QLineEdit*>(QStringLiteral("Edit"))->setText(QStringLiteral("yeni"));
        modal->findChild<QPushButton*>(QStringLiteral("Iptal"))->click();
    });
    QString value = QStringLiteral("eski");
    bool replaceAll = false;
    EXPECT_FALSE(ReplaceWordDialog(QStringLiteral("Değiştir"), QStringLiteral("Yeni kelime"), value, replaceAll));
    EXPECT_EQ(value, QStringLiteral("eski"));
}

// Core alone registers no text question; the forms layer's tests run the dialog.
TEST(AskText, WithoutTheDialogClassAnErrorNamesIt)
{
    try {
        AskText(QStringLiteral("Veritabanı Adı"));
        // Reached only when AskText returns, so a missing exception fails the test.
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromStdString(e.what()).contains(QStringLiteral("TFBilgiSor")));
    }
}
