// A start on SQL Server parameters without a server: the database selection
// opens inside the data module's first connect, the embedded database is
// chosen on its page and the company login follows.
#include "ProgramFixture.h"

#include "app/ProgramStart.h"
#include "core/data/SDM.h"
#include "core/settings/ConfigCache.h"
#include "core/state/ProgramGlobals.h"
#include "core/windows/FormClasses.h"
#include "platform/ui/Application.h"
#include "support/ModalDriver.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// Runs a program start whose first connect stops in modal dialogs, and follows it to a logged-in
// user or to a cancelled login. SetUp makes a first run to create the embedded database, stops it
// and writes a Database.Ini that sends the second start to the database selection. The dialogs
// block the start, so each test queues its answers with chooseEmbeddedDatabaseThen before it calls
// startProgram. The queued handlers leave what they saw in dialogName, loginName and listed, which
// the first test reads once the start has returned.
class LoginAtStartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A first run leaves the embedded database with its schema and the user S.
        program.start();
        // The level 7 stored here is what the login test later expects in UserLevel.
        program.execute(QStringLiteral("INSERT INTO [USER] (KODU,ADI,YGRUBU,YETKISI,SIFRESI) VALUES "
                                       "('S','Supervisor',0,7,'PW')"));
        program.stop();
        program.folder.writeFile(
            QStringLiteral("Database.Ini"),
            "[Database]\r\nSQL Server 2000=1\r\n[SQL Server Params]\r\nLogin Name=SA\r\n");
        // Counts the terminations asked for: the tests expect 0 after a login and 1 after a
        // cancel.
        ui::setTerminateHook([this] { ++terminations; });
    }
    void TearDown() override
    {
        // The hook captures this, so it has to go before the test object does; the reset keeps one
        // test's termination out of the next.
        ui::setTerminateHook({});
        ui::resetTermination();
    }

    // On the selection dialog: the embedded page, KORVANA.db, Select; then Action on the company login.
    void chooseEmbeddedDatabaseThen(std::function<void(QWidget* Login)> Action)
    {
        // Runs only when the dialog opens, long after this function has returned, so Action is
        // captured by value.
        testsupport::onNextModal([this, Action](QWidget* dialog) {
            dialogName = dialog->objectName();
            dialog->findChild<QTabWidget*>(QStringLiteral("PC"))->setCurrentIndex(0);
            auto* files = dialog->findChild<QListWidget*>(QStringLiteral("FLB"));
            const QList<QListWidgetItem*> found =
                files->findItems(QStringLiteral("KORVANA.db"), Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            listed = files->count();
            files->setCurrentItem(found.first());
            // Queued ahead of the click, because the click does not return until the question it
            // raises is answered.
            program.ui->answerYes();
            // The login follows from the click on BtnPost below, so its handler must already be
            // waiting by then.
            testsupport::onNextModal([this, Action](QWidget* login) {
                loginName = login->objectName();
                Action(login);
            });
            dialog->findChild<QPushButton*>(QStringLiteral("BtnPost"))->click();
        });
    }

    TFPardune* startProgram()
    {
        // The first run read its settings in this same process; without the clearing, the new
        // Database.Ini could be hidden by cached values.
        ClearConfigCache();
        SetProgramGlobals();
        return CreateProgramWindows();
    }

    ProgramFixture program;
    int terminations = 0;
    int listed = 0;
    QString dialogName;
    QString loginName;
};

} // namespace

TEST_F(LoginAtStartTest, TheChosenDatabaseIsWrittenAndTheUserLogsInThere)
{
    chooseEmbeddedDatabaseThen([](QWidget* login) {
        login->findChild<QLineEdit*>(QStringLiteral("EUserKodu"))->setText(QStringLiteral("S"));
        login->findChild<QLineEdit*>(QStringLiteral("ESifre"))->setText(QStringLiteral("PW"));
        login->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
    });
    program.window = startProgram();
    ASSERT_NE(program.window, nullptr);
    EXPECT_TRUE(program.ui->messageTexts().isEmpty()) << program.ui->messageTexts().join("\n").toStdString();
    EXPECT_EQ(dialogName, QStringLiteral("FDYSEC"));
    EXPECT_EQ(loginName, QStringLiteral("FLOGIN2"));
    EXPECT_EQ(listed, 1); // not the setup and auto-log files
    EXPECT_EQ(terminations, 0);

    const QString ini = QString::fromUtf8(program.folder.readFile(QStringLiteral("Database.Ini")));
    // SetUp wrote this key as 1, so the 0 shows that the selection rewrote the file.
    EXPECT_TRUE(ini.contains(QStringLiteral("SQL Server 2000=0"))) << ini.toStdString();
    EXPECT_TRUE(ini.contains(QStringLiteral("Veri Tabanı Dosyası=DB\\KORVANA.db"))) << ini.toStdString();
    // The texts of all files in the folder are joined, so the check does not depend on what the
    // log file is called.
    QString actions;
    for (const QString& name :
         QDir(program.folder.filePath(QStringLiteral("Actions"))).entryList(QDir::Files))
        actions += QString::fromUtf8(program.folder.readFile(QStringLiteral("Actions/") + name));
    EXPECT_TRUE(actions.contains(QStringLiteral(" Db:KORVANA.db Degistirdi."))) << actions.toStdString();
    EXPECT_EQ(FSDM->User, QStringLiteral("S"));
    EXPECT_EQ(UserLevel, 7);
    // One joined row, its columns separated by a bar; a second login record or another state would
    // change the list.
    EXPECT_EQ(program.rows(
                  QStringLiteral("SELECT U.KODU,E.STATU FROM ERISIM E JOIN [USER] U ON U.USERID=E.USERID")),
              QStringList{QStringLiteral("S|A")});
}

TEST_F(LoginAtStartTest, CancellingTheLoginEndsTheRunBeforeTheLoop)
{
    chooseEmbeddedDatabaseThen([this](QWidget* login) {
        program.ui->answerYes(); // "Program Kapanacaktır ; Emin misiniz ?"
        login->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
    });
    EXPECT_EQ(startProgram(), nullptr);
    EXPECT_EQ(terminations, 1);
    EXPECT_TRUE(ui::applicationTerminated());
    // Both dialogs must have closed by the time the cancelled start returns.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(FSDM->User.isEmpty());
    EXPECT_EQ(FindApplicationWindow(QStringLiteral("FPardune")), nullptr);
}
