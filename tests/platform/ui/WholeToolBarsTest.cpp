/*
 * Checks that a tool bar too narrow for its items continues them in further rows instead of hiding
 * them behind an overflow button. The helper reads the rows back from the shown widgets, and the
 * test compares them after narrowing, hiding an item and widening.
 */
#include "platform/ui/WholeToolBars.h"

#include <QAction>
#include <QApplication>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The bars of Window from the top, with the captions each one shows.
QList<QStringList> shownRows(QWidget& Window)
{
    // Layout changes arrive as posted events, so they must be handled before positions and
    // visibility are read.
    QApplication::processEvents();
    QList<QToolBar*> bars = Window.findChildren<QToolBar*>();
    // The order in which the bars were created need not be their order on screen, so they are
    // sorted by height.
    std::sort(bars.begin(), bars.end(), [](QToolBar* A, QToolBar* B) { return A->y() < B->y(); });
    QList<QStringList> rows;
    for (QToolBar* bar : bars) {
        if (!bar->isVisibleTo(&Window)) continue;
        QStringList shown;
        // An item counts only if its widget is visible within the window; one pushed behind the
        // overflow button is hidden and drops out of the row.
        for (QAction* action : bar->actions())
            if (QWidget* item = bar->widgetForAction(action); item && item->isVisibleTo(&Window))
                shown << action->text();
        rows << shown;
    }
    return rows;
}

TEST(WholeToolBarsTest, ItemsBeyondTheWidthGoOnInRowsBelowInTheirOrderAndComeBackWhenWider)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* bar = new QToolBar(&window);
    bar->setObjectName(QStringLiteral("Bar"));
    layout->addWidget(bar);
    layout->addStretch();
    QStringList captions;
    for (int i = 1; i <= 12; ++i) {
        captions << QStringLiteral("Düğme %1").arg(i);
        bar->addAction(captions.last())->setObjectName(QStringLiteral("Action%1").arg(i));
    }
    ui::wrapToolBar(bar);
    window.resize(260, 400);
    window.show();

    const QList<QStringList> narrow = shownRows(window);
    // Twelve items at a width of 260 need more than two rows, so one extra row is not enough to
    // pass.
    EXPECT_GT(narrow.size(), 2);
    QStringList inOrder;
    for (const QStringList& row : narrow)
        inOrder << row;
    EXPECT_EQ(inOrder, captions); // every item shown once, none behind the overflow button
    // The bar must not push the window wider to make its items fit, or the wrapping would prove
    // nothing.
    EXPECT_LE(window.width(), 260);

    // A hidden item takes no room; shown again it finds its row.
    bar->actions().first()->setVisible(false);
    window.resize(3000, 400);
    // At 3000 pixels one row holds everything, so the result is a single list of the eleven
    // captions from "Düğme 2" to "Düğme 12", with no empty row left over.
    EXPECT_EQ(shownRows(window), QList<QStringList>{captions.mid(1)});
    bar->actions().first()->setVisible(true);
    EXPECT_EQ(shownRows(window), QList<QStringList>{captions});
}

} // namespace
