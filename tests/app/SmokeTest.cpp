/*
 * Shows one plain widget and expects Qt to report it visible.
 */
#include <QWidget>
#include <gtest/gtest.h>

TEST(Application, OffscreenWidgetShows)
{
    QWidget w;
    w.show();
    EXPECT_TRUE(w.isVisible());
}
