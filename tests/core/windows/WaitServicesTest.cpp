/*
 * Tests the wait window and the hourglass cursor. Callers share one window, held by WaitHolder;
 * counted shows need as many closes, and HourglassOff also closes one caller. Window and cursor
 * outlive a single test, so the fixture clears both afterwards.
 */
#include "core/windows/LoadingForm.h"
#include "core/windows/WaitForms.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct WaitFixture : ::testing::Test
{
    void TearDown() override
    {
        // Each CloseWait takes back one counted show, so a test that stopped early may need
        // several.
        while (TFLoadingForm::isShowing())
            TFLoadingForm::CloseWait();
        // Qt keeps override cursors on a stack, and each restore removes one.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
    static QWidget* window() { return WaitHolder ? WaitHolder->FLoadingForm.data() : nullptr; }
};

} // namespace

TEST_F(WaitFixture, CountingCallersKeepTheWindowUntilTheLastCloses)
{
    TFLoadingForm::ShowWait(QStringLiteral("Aktarılıyor"), true);
    TFLoadingForm::ShowWait(QStringLiteral("Aktarılıyor 2"), true);
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(WaitHolder->FLoadingForm->lblMessage->text(), QStringLiteral("Aktarılıyor 2"));
    TFLoadingForm::CloseWait();
    EXPECT_TRUE(TFLoadingForm::isShowing());
    TFLoadingForm::CloseWait();
    EXPECT_FALSE(TFLoadingForm::isShowing());
}

TEST_F(WaitFixture, AnUncountedShowClosesWithOneClose)
{
    TFLoadingForm::ShowWait(QStringLiteral("Bekleyiniz"), false);
    // A QPointer turns null when its widget is deleted, so the check below holds whether closing
    // hides the form or destroys it.
    QPointer<QWidget> form = window();
    EXPECT_TRUE(TFLoadingForm::isShowing());
    TFLoadingForm::CloseWait();
    EXPECT_FALSE(TFLoadingForm::isShowing());
    EXPECT_TRUE(form.isNull() || !form->isVisible());
    TFLoadingForm::CloseWait(); // nothing left: nothing happens
}

TEST_F(WaitFixture, IdleAppClosesAForgottenWindowAfterItsTimer)
{
    TFLoadingForm::ShowWait(QStringLiteral("Unutulan"), true);
    TFLoadingForm::IdleApp();
    EXPECT_TRUE(WaitHolder->FLoadingForm->Timer1->isActive());
    EXPECT_EQ(WaitHolder->FLoadingForm->Timer1->interval(), 2000);
    // Runs the handler directly instead of waiting two seconds.
    WaitHolder->FLoadingForm->Timer1Timer();
    EXPECT_FALSE(TFLoadingForm::isShowing());
}

TEST_F(WaitFixture, HourglassOffWithoutAWaitWindowOnlyResetsTheCursor)
{
    HourglassOn();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    HourglassOff();
    // HourglassOff leaves an arrow as override cursor, not an empty stack.
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    EXPECT_FALSE(TFLoadingForm::isShowing());
}

TEST_F(WaitFixture, HourglassOffClosesOneCallerOfTheWaitWindow)
{
    TFLoadingForm::ShowWait(QStringLiteral("Bekleyiniz"), true);
    HourglassOff();
    EXPECT_FALSE(TFLoadingForm::isShowing());
}
