/*
 * Shows a balloon hint, checks its place, text and timer, then runs the timer's handler by hand
 * instead of waiting.
 */
#include "core/windows/BalloonHint.h"

#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

TEST(BalloonHint, ShowsForItsSecondsThenTheTimerHidesIt)
{
    ShowBalloonHint(100, 80, QStringLiteral("Uyarı"), 200, 3, QStringLiteral("Oda boş"));
    QLabel* balloon = BalloonHintWindow();
    EXPECT_TRUE(balloon->isVisible());
    EXPECT_EQ(balloon->pos(), QPoint(100, 80));
    EXPECT_LE(balloon->width(), 200);
    EXPECT_TRUE(balloon->text().contains(QStringLiteral("<b>Uyarı</b>")));
    EXPECT_TRUE(HintTimer()->isActive());
    // The duration is given in seconds and the timer counts milliseconds: 3 becomes 3000.
    EXPECT_EQ(HintTimer()->interval(), 3000);
    HintTimerTimer();
    EXPECT_FALSE(balloon->isVisible());
    EXPECT_FALSE(HintTimer()->isActive());
}
