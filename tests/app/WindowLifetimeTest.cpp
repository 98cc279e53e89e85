// Every window of the program through its whole life, on a fresh program
// folder: opened by the router, hidden, shown again, its pages switched, its
// cancel and close actions pressed, closed and freed. Qt's warnings fail it.
#include "ProgramFixture.h"

#include "core/DataModuleCreate.h"
#include "core/data/DDSet.h"
#include "core/windows/FormClasses.h"
#include "core/windows/FormRouter.h"
#include "core/windows/RoutedForm.h"
#include "support/ModalDriver.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Collects Qt's warnings (and worse) while alive; other messages go on as before.
class QtWarningTrap
{
public:
    QtWarningTrap()
    {
        current = this;
        previous = qInstallMessageHandler(&QtWarningTrap::handle);
    }
    ~QtWarningTrap()
    {
        qInstallMessageHandler(previous);
        current = nullptr;
    }
    QtWarningTrap(const QtWarningTrap&) = delete;
    QtWarningTrap& operator=(const QtWarningTrap&) = delete;

    // The warnings since the last call.
    QStringList take() { return std::exchange(warnings, {}); }

private:
    static void handle(QtMsgType Type, const QMessageLogContext& Context, const QString& Text)
    {
        if (current && Type != QtDebugMsg && Type != QtInfoMsg) {
            current->warnings << Text;
            return;
        }
        if (current && current->previous) current->previous(Type, Context, Text);
    }

    static inline QtWarningTrap* current = nullptr;
    QtMessageHandler previous = nullptr;
    QStringList warnings;
};

// While alive, any modal window that a step opens (a question, a sub-dialog)
// is noted and rejected, so that no step waits.
class ModalCloser
{
public:
    ModalCloser()
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible()) return;
            met << QString::fromLatin1(modal->metaObject()->className());
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->QDialog::done(QDialog::Rejected);
            else
                modal->hide();
        });
        timer.start();
    }
    QStringList met;

private:
    QTimer timer;
};

TDDSet* listOf(QWidget* Form)
{
    TRoutedForm* routed = RoutedFormOf(Form);
    return routed ? routed->ListDataSet() : nullptr;
}

// A list on a table with no rows gets two, so the steps meet records.
void giveTheListRows(ProgramFixture& Program, QWidget* Form)
{
    TDDSet* list = listOf(Form);
    if (!list || list->eTableName.isEmpty() || !list->isActive() || !list->isEmpty()) return;
    try {
        for (int row = 0; row < 2; ++row)
            Program.execute(QStringLiteral("INSERT INTO ") + list->eTableName +
                            QStringLiteral(" DEFAULT VALUES"));
        list->close();
        list->open();
    } catch (const std::exception&) {
        // A table whose columns need values stays empty.
    }
}

void switchPages(QWidget* Form)
{
    auto* pages = Form->findChild<QTabWidget*>(QStringLiteral("PC"));
    if (!pages) return;
    for (int page = pages->count() - 1; page >= 0; --page)
        pages->setCurrentIndex(page);
}

// The cancel and close commands of the window, as its buttons and bar items give them.
void pressCancelAndClose(const QPointer<QWidget>& Form)
{
    for (const char* name : {"BtnVazgec", "ADgeri", "Kapat"}) {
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
    if (!form) return faults; // refused or not shown: nothing more to live through
    giveTheListRows(Program, form);
    form->hide();
    QWidget* again = nullptr;
    OpenForm(ClassName, again);
    if (again != form.data()) faults << QStringLiteral("a second open made another window");
    if (form && !form->isVisible()) faults << QStringLiteral("not shown again");
    if (form) switchPages(form);
    if (form) form->hide();
    if (form) form->show();
    pressCancelAndClose(form);
    if (form) form->close();
    if (form) DestroyForm(form);
    testsupport::flushDeferredDeletes();
    if (form) faults << QStringLiteral("still alive after DestroyForm");
    return faults;
}

} // namespace

TEST(WindowLifetime, EveryRegisteredWindowOpensHidesShowsAgainAndCloses)
{
    ProgramFixture program;
    program.start();
    const bool mdi = MDIMode;
    MDIMode = true;
    const QStringList classes = RegisteredFormClasses();
    ASSERT_GE(classes.size(), 39) << classes.join(' ').toStdString();
    for (const QString& className : classes) {
        SCOPED_TRACE(className.toStdString());
        QtWarningTrap trap;
        ModalCloser closer;
        QStringList faults;
        try {
            faults = liveThrough(program, className);
        } catch (const std::exception& e) {
            faults << QStringLiteral("threw: ") + QString::fromUtf8(e.what());
        }
        EXPECT_EQ(faults, QStringList());
        EXPECT_EQ(trap.take(), QStringList()) << "modal windows met: " << closer.met.join(' ').toStdString();
    }
    MDIMode = mdi;
}
