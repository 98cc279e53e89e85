/*
 * Drives real modal dialogs without a user. Each service call blocks in the dialog's own event
 * loop, so whenModalOpens must be armed first; its timer fires inside that loop, finds the dialog
 * and lets the handler read, fill or close it. The call then returns and the test checks the
 * answer, with nullopt standing for a cancelled text or file dialog.
 */
#include "platform/ui/QtUiServices.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using ui::Answer;

namespace {

// Runs handle on the next modal dialog once it is open (from inside its event loop).
void whenModalOpens(std::function<void(QWidget*)> handle)
{
    // The timer and a copy of handle outlive this function, which returns before a dialog opens.
    // References that handle holds to a test's locals stay valid while the service call blocks.
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, handle] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopped first, so that event processing inside handle cannot make the timer run it
            // again.
            timer->stop();
            // Deletion waits because the timer's own timeout is still being delivered.
            timer->deleteLater();
            handle(modal);
        }
    });
    timer->start();
}

void pressButton(QWidget* modal, QMessageBox::StandardButton button)
{
    auto* box = qobject_cast<QMessageBox*>(modal);
    // ASSERT_NE returns from the enclosing function, which therefore has to be void.
    ASSERT_NE(box, nullptr);
    box->button(button)->click();
}

} // namespace

TEST(QtUiServices, MessageShowsTextCaptionAndIcon)
{
    QString text, caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    whenModalOpens([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        text = box->text();
        caption = box->windowTitle();
        icon = box->icon();
        box->button(QMessageBox::Ok)->click();
    });
    ui::QtUiServices().message(ui::MessageKind::Error, "Bağlantı kurulamadı.", "Hata");
    EXPECT_EQ(text, QString("Bağlantı kurulamadı."));
    EXPECT_EQ(caption, QString("Hata"));
    EXPECT_EQ(icon, QMessageBox::Critical);
}

TEST(QtUiServices, AskReturnsThePressedButton)
{
    const struct
    {
        bool withCancel;
        QMessageBox::StandardButton pressed;
        Answer answer;
    } cases[] = {
        {false, QMessageBox::Yes, Answer::Yes},
        {false, QMessageBox::No, Answer::No},
        {true, QMessageBox::Cancel, Answer::Cancel},
    };
    for (const auto& c : cases) {
        whenModalOpens([&](QWidget* modal) { pressButton(modal, c.pressed); });
        EXPECT_EQ(ui::QtUiServices().ask("Emin misiniz?", c.withCancel), c.answer);
    }
}

TEST(QtUiServices, InputTextWithPasswordEcho)
{
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    whenModalOpens([&](QWidget* modal) {
        auto* dialog = qobject_cast<QInputDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        echo = dialog->textEchoMode();
        dialog->setTextValue("gizli");
        dialog->accept();
    });
    EXPECT_EQ(ui::QtUiServices().inputText("Şifre", "Şifrenizi giriniz", "", true), QString("gizli"));
    EXPECT_EQ(echo, QLineEdit::Password);

    // Cancelling gives nullopt and not the initial text "Ali".
    whenModalOpens([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    EXPECT_EQ(ui::QtUiServices().inputText("Ad", "Adı giriniz", "Ali"), std::nullopt);
}

TEST(QtUiServices, ChooseFileReturnsTheChosenPathOrNothing)
{
    testsupport::TempFolder folder;
    const QString existing = folder.writeFile("rapor.txt", "x");
    whenModalOpens([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(existing);
        // accept is protected in QFileDialog but public in QDialog; being virtual, it still runs
        // QFileDialog's version.
        static_cast<QDialog*>(dialog)->accept();
    });
    EXPECT_EQ(ui::QtUiServices().chooseOpenFile("Aç", folder.path(), "Metin (*.txt)"), existing);

    whenModalOpens([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    EXPECT_EQ(ui::QtUiServices().chooseSaveFile("Kaydet", folder.path(), "*.csv"), std::nullopt);
}
