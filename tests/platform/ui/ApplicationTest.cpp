/*
 * Checks where exceptions thrown in program actions end up. Handlers wrapped by ui::guarded run on
 * clicks and tab changes; a SilentAbort ends the action quietly, other exceptions reach the user
 * as an error message, and a signal set off outside such a handler does not throw.
 * ScriptedUiServices stands in for the dialogs and records what was asked, so a test creates it
 * before the action runs. Nested handlers and posted events are covered too.
 */
#include "platform/ui/Application.h"
#include "platform/stop/SilentAbort.h"
#include "platform/stop/UserError.h"
#include "platform/ui/GuardedHandler.h"
#include "support/ScriptedUiServices.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

using testsupport::ScriptedUiServices;
using testsupport::UiInteraction;

namespace {

// A window whose button runs the given action when clicked, connected as the
// program's handlers are.
struct ActionWindow
{
    // The button is a child of the window and the layout belongs to it, so destroying the window
    // frees both; the button pointer must not be deleted separately.
    explicit ActionWindow(std::function<void()> action)
    {
        button = new QPushButton(QStringLiteral("Çalıştır"), &window);
        (new QVBoxLayout(&window))->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, ui::guarded([action] { action(); }));
        window.show();
    }

    void click() { QTest::mouseClick(button, Qt::LeftButton); }

    QWidget window;
    QPushButton* button;
};

} // namespace

TEST(Application, TestsRunOnTheProgramsApplicationObject)
{
    // A plain QApplication would make this cast null.
    EXPECT_NE(dynamic_cast<ui::Application*>(QCoreApplication::instance()), nullptr);
}

TEST(Application, SilentAbortEndsTheActionWithoutMessage)
{
    ScriptedUiServices uiDouble;
    bool afterAbortRan = false;
    ActionWindow w([&] {
        throw stop::SilentAbort();
        // Not reached; the flag would reveal an action that went on after the throw.
        afterAbortRan = true;
    });
    w.click();
    EXPECT_FALSE(afterAbortRan);
    EXPECT_TRUE(uiDouble.asked().isEmpty());
    EXPECT_TRUE(w.window.isVisible());
}

TEST(Application, OtherExceptionIsShownAsErrorAndWindowStaysOpen)
{
    ScriptedUiServices uiDouble;
    ActionWindow w([] { throw std::runtime_error("Kayıt bulunamadı."); });
    w.click();
    ASSERT_EQ(uiDouble.asked().size(), 1);
    EXPECT_EQ(uiDouble.asked()[0].kind, UiInteraction::Kind::Error);
    EXPECT_EQ(uiDouble.asked()[0].text, QStringLiteral("Kayıt bulunamadı."));
    EXPECT_TRUE(w.window.isVisible());

    // The window keeps working: a second click raises and reports again.
    w.click();
    EXPECT_EQ(uiDouble.messageTexts(), QStringList({"Kayıt bulunamadı.", "Kayıt bulunamadı."}));
}

TEST(Application, UserErrorIsShownWithItsTextAsItStands)
{
    // A lone surrogate does not survive UTF-8: the dialog shows the text, not what().
    const QString texts[] = {QStringLiteral("Kayıt yapılamadı : İŞĞÜ"),
                             QStringLiteral("Satır 3 : ") + QChar(0xD800) + QStringLiteral(" geçersiz")};
    for (const QString& text : texts) {
        ScriptedUiServices uiDouble;
        ActionWindow w([&text] { throw stop::UserError(text); });
        w.click();
        ASSERT_EQ(uiDouble.asked().size(), 1) << text.toStdString();
        EXPECT_EQ(uiDouble.asked()[0].kind, UiInteraction::Kind::Error);
        EXPECT_EQ(uiDouble.asked()[0].text, text);
        EXPECT_TRUE(w.window.isVisible());
    }
    const stop::UserError error(texts[0]);
    EXPECT_EQ(QString::fromUtf8(error.what()), texts[0]);
    // Code that catches std::runtime_error therefore also catches a UserError.
    static_assert(std::is_base_of_v<std::runtime_error, stop::UserError>);
}

TEST(Application, ExceptionFromPostedEventIsShown)
{
    ScriptedUiServices uiDouble;
    QObject receiver;
    // No ui::guarded wraps this function, so its exception leaves through the delivery of the
    // posted event. It runs in processEvents, not at this call.
    QMetaObject::invokeMethod(
        &receiver, [] { throw std::invalid_argument("geçersiz değer"); }, Qt::QueuedConnection);
    QCoreApplication::processEvents();
    EXPECT_EQ(uiDouble.messageTexts(), QStringList({"geçersiz değer"}));
}

TEST(Application, GuardedHandlerTakesTheArgumentsItAsksForAndKeepsExceptionsFromQt)
{
    ScriptedUiServices uiDouble;
    QTabWidget tabs;
    // Pages are added before connecting, since the first addTab already makes page 0 current and
    // emits currentChanged.
    tabs.addTab(new QWidget, QStringLiteral("Liste"));
    tabs.addTab(new QWidget, QStringLiteral("Kayit"));
    int shownIndex = -1;
    bool plainRan = false;
    // Takes the signal's index, while the next handler takes no argument; both run although this
    // one throws.
    QObject::connect(&tabs, &QTabWidget::currentChanged, ui::guarded([&](int index) {
        shownIndex = index;
        throw std::runtime_error("Sayfa açılamadı.");
    }));
    QObject::connect(&tabs, &QTabWidget::currentChanged, ui::guarded([&] {
        plainRan = true;
        throw stop::SilentAbort();
    }));
    EXPECT_NO_THROW(tabs.setCurrentIndex(1));
    EXPECT_EQ(shownIndex, 1);
    EXPECT_TRUE(plainRan);
    // One message for two throws: the SilentAbort adds none.
    EXPECT_EQ(uiDouble.messageTexts(), QStringList({"Sayfa açılamadı."}));
}

TEST(Application, AStopInAHandlerOurCodeSetOffEndsTheHandlerThatRanIt)
{
    ScriptedUiServices uiDouble;
    QTabWidget tabs;
    tabs.addTab(new QWidget, QStringLiteral("Liste"));
    tabs.addTab(new QWidget, QStringLiteral("Kayit"));
    QObject::connect(&tabs, &QTabWidget::currentChanged, ui::guarded([] { throw stop::SilentAbort(); }));
    bool afterSwitchRan = false;
    ActionWindow w([&] {
        // Unlike the test before, setCurrentIndex is called here from inside a guarded click
        // handler: the stop raised by the inner handler has to end the outer one too, so the flag
        // stays false.
        tabs.setCurrentIndex(1);
        afterSwitchRan = true;
    });
    w.click();
    EXPECT_FALSE(afterSwitchRan);
    EXPECT_TRUE(uiDouble.asked().isEmpty());
}
