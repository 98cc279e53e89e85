// Every window class of the program through its whole life, each on a fresh
// program folder: opened by the router, hidden, opened again, its pages
// switched, hidden and shown, its cancel and close commands pressed, opened
// once more when its close kept it, closed and freed. A crash, an exception,
// a warning Qt prints, a modal window, a message its life is not known to
// show or an end of the run it is not known to cause fails the window.
#include "WindowCases.h"

#include "core/data/DDSet.h"
#include "core/data/SDM.h"
#include "core/desktop/FormRouter.h"
#include "core/schema/SchemaCatalog.h"
#include "core/windows/FormClasses.h"
#include "core/windows/RoutedForm.h"
#include "platform/db/Connection.h"
#include "platform/db/backends/OdbcBackend.h"
#include "support/ModalDriver.h"
#include "support/QtWarningTrap.h"

#include <QAbstractButton>
#include <QAction>
#include <QPointer>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

using windowcases::EveryWindow;
using windowcases::WindowCase;

// The component names of the cancel and close commands, buttons or actions,
// in the order they are pressed.
const char* const CancelAndCloseCommands[] = {"BtnVazgec", "btnVazgec", "btnCancel", "Iptal",
                                              "ADgeri",    "BtnKapat",  "btnKapat",  "btnClose",
                                              "actKapat",  "Kapat1",    "Kapat"};

TDDSet* listOf(QWidget* Form)
{
    TRoutedForm* routed = RoutedFormOf(Form);
    return routed ? routed->ListDataSet() : nullptr;
}

// A list on an empty table gets two rows, so that the steps meet records.
void giveTheListRows(ProgramFixture& Program, QWidget* Form)
{
    TDDSet* list = listOf(Form);
    if (!list || list->eTableName.isEmpty() || !list->isActive() || !list->isEmpty()) return;
    for (int row = 0; row < 2; ++row)
        Program.execute(QStringLiteral("INSERT INTO ") + list->eTableName +
                        QStringLiteral(" DEFAULT VALUES"));
    list->close();
    list->open();
}

// Every page of every tab widget of the window, from the last to the first.
void switchPages(const QPointer<QWidget>& Form)
{
    if (!Form) return;
    const QList<QPointer<QTabWidget>> tabWidgets = [&Form] {
        QList<QPointer<QTabWidget>> found;
        for (QTabWidget* tabs : Form->findChildren<QTabWidget*>())
            found << tabs;
        return found;
    }();
    for (const QPointer<QTabWidget>& tabs : tabWidgets) {
        for (int page = tabs ? tabs->count() - 1 : -1; page >= 0 && tabs && Form; --page)
            tabs->setCurrentIndex(page);
    }
}

// Presses the window's cancel and close commands, as long as it is shown.
void pressCancelAndClose(const QPointer<QWidget>& Form)
{
    for (const char* name : CancelAndCloseCommands) {
        if (!Form || !Form->isVisible()) return;
        if (auto* action = Form->findChild<QAction*>(QLatin1String(name))) {
            if (action->isEnabled()) action->trigger();
        } else if (auto* button = Form->findChild<QAbstractButton*>(QLatin1String(name))) {
            if (button->isVisible() && button->isEnabled()) button->click();
        }
    }
}

// One window's life; what went wrong, as text.
QStringList liveThrough(ProgramFixture& Program, const QString& ClassName)
{
    QStringList faults;
    QWidget* opened = nullptr;
    OpenForm(ClassName, opened);
    QPointer<QWidget> form(opened);
    if (!form) return {QStringLiteral("the router did not open it")};
    giveTheListRows(Program, form);
    form->hide();
    QWidget* again = nullptr;
    OpenForm(ClassName, again);
    if (again != form.data()) faults << QStringLiteral("a second open made another window");
    if (form && !form->isVisible()) faults << QStringLiteral("not shown again");
    switchPages(form);
    if (form) form->hide();
    if (form) form->show();
    switchPages(form);
    pressCancelAndClose(form);
    testsupport::flushDeferredDeletes();
    // A window its close kept in memory is the one opened again.
    if (form && !form->isVisible()) {
        QWidget* kept = nullptr;
        OpenForm(ClassName, kept);
        if (kept != form.data())
            faults << QStringLiteral("a window kept after closing was not the one opened again");
        switchPages(form);
    }
    if (form) form->close();
    if (form) DestroyForm(form);
    testsupport::flushDeferredDeletes();
    if (form) faults << QStringLiteral("still alive after DestroyForm");
    return faults;
}

// The messages of Shown that do not hold Expected (all of them without it).
QStringList unexpectedMessages(const QStringList& Shown, const char* Expected)
{
    QStringList unexpected;
    for (const QString& text : Shown)
        if (!Expected || !text.contains(QString::fromUtf8(Expected))) unexpected << text;
    return unexpected;
}

void scriptAnswers(testsupport::ScriptedUiServices& Ui, const char* Answers)
{
    for (const char* answer = Answers; *answer; ++answer)
        Ui.answer(*answer == 'Y' ? ui::Answer::Yes : ui::Answer::No);
}

// The data module's connections that went to a server through the driver manager.
QStringList connectionsAskingAServer()
{
    QStringList asking;
    for (db::Connection* connection : FSDM->findChildren<db::Connection*>())
        if (dynamic_cast<db::OdbcBackend*>(connection->backend())) asking << connection->objectName();
    return asking;
}

class WindowLifetimeTest : public windowcases::WindowCaseTest
{
protected:
    void SetUp() override
    {
        WindowCaseTest::SetUp();
        scriptAnswers(*program.ui, GetParam().Answers);
    }
};

} // namespace

TEST(WindowLifetimeTable, ListsEveryRegisteredWindowClass)
{
    ProgramFixture program;
    QStringList listed;
    for (const WindowCase& window : EveryWindow())
        if (!window.Open) listed << QString::fromLatin1(window.ClassName).toUpper();
    listed.sort();
    EXPECT_EQ(listed, RegisteredFormClasses());
}

TEST_P(WindowLifetimeTest, OpensHidesShowsAgainSwitchesPagesCancelsAndCloses)
{
    if (GetParam().Open) GTEST_SKIP() << "made on demand by another part, not opened by the router";
    QStringList faults;
    QStringList warnings;
    {
        testsupport::QtWarningTrap trap;
        testsupport::NoModalExpected noModal;
        try {
            faults = liveThrough(program, QString::fromLatin1(GetParam().ClassName));
        } catch (const std::exception& e) {
            faults << QStringLiteral("threw: ") + QString::fromUtf8(e.what());
        }
        warnings = trap.warnings();
    }
    EXPECT_EQ(faults, QStringList());
    EXPECT_EQ(warnings, QStringList());
    EXPECT_EQ(unexpectedMessages(program.ui->messageTexts(), GetParam().Message), QStringList());
    if (GetParam().Message) {
        EXPECT_FALSE(program.ui->messageTexts().isEmpty());
    }
    EXPECT_EQ(terminations > 0, GetParam().EndsRun) << "the run was ended " << terminations << " time(s)";
    // The fresh folder runs on files: no connection of the program asks SQL Server.
    if (FSDM) {
        EXPECT_FALSE(IsSqlServerConnection(*FSDM->DB));
        EXPECT_EQ(connectionsAskingAServer(), QStringList());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, WindowLifetimeTest, testing::ValuesIn(EveryWindow()),
                         windowcases::caseName);
