/*
 * Drives a ribbon of tabs, each with a panel of button groups, through real mouse clicks and key
 * presses. Buttons are bound to actions, so the tests watch the actions' signals and enabled state
 * to see what a press did. With too little width, groups collapse into drop-down buttons that
 * borrow the group while open and hand it back to the panel. The keyboard test follows the focus
 * from an edit field into the ribbon and back, and each of its steps starts from the focus the
 * step before left behind.
 */
#include "platform/ui/RibbonBar.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Finds the stack of panels by its object name, so that the tests can compare the panel on show
// with the selected tab. A renamed stack gives null here, and the callers dereference the result
// unchecked.
QStackedWidget* panels(const ui::RibbonBar& bar)
{
    return bar.findChild<QStackedWidget*>(QStringLiteral("RibbonPages"));
}

} // namespace

TEST(RibbonBar, GroupsHoldButtonsThatTriggerTheirActions)
{
    // The window is declared before the bar so that the bar is destroyed first and leaves its
    // parent. In the other order the window would delete a child that lives on the stack.
    QWidget window;
    ui::RibbonBar bar(&window);
    const int tab = bar.addTab(QStringLiteral("Grid"), QStringLiteral("rTabListe"));
    QAction print(QStringLiteral("Yazdır"));
    QAction remove(QStringLiteral("Kategori Sil"));
    QMenu menu(QStringLiteral("Tip Ata"));
    QGroupBox* group = bar.addGroup(tab, QStringLiteral(" Eylem "));
    QToolButton* shown = bar.addAction(group, &print);
    // The caption differs from the action's text on purpose. The look-up by caption below must
    // find "Rapor Sil" and not the action's "Kategori Sil".
    QToolButton* ownCaption = bar.addButton(group, QStringLiteral("Rapor Sil"), &remove);
    QToolButton* dropDown = bar.addMenu(group, &menu);
    auto* box = new QLineEdit;
    bar.addWidget(group, box);
    window.show();

    EXPECT_EQ(bar.panel(tab)->objectName(), "rTabListe");
    EXPECT_EQ(group->parentWidget(), bar.panel(tab));
    EXPECT_EQ(box->parentWidget(), group);
    EXPECT_EQ(shown->text(), "Yazdır");
    EXPECT_EQ(bar.button(tab, "Rapor Sil"), ownCaption);
    EXPECT_EQ(bar.button(tab, "Kategori Sil"), nullptr) << "the button keeps its own caption";
    EXPECT_EQ(dropDown->menu(), &menu);
    EXPECT_EQ(dropDown->text(), "Tip Ata");
    // Without a focus policy, a mouse click on a button does not take the focus from the field the
    // user is editing.
    EXPECT_EQ(shown->focusPolicy(), Qt::NoFocus);

    QSignalSpy printed(&print, &QAction::triggered);
    QSignalSpy removed(&remove, &QAction::triggered);
    QTest::mouseClick(shown, Qt::LeftButton);
    QTest::mouseClick(ownCaption, Qt::LeftButton);
    EXPECT_EQ(printed.count(), 1);
    EXPECT_EQ(removed.count(), 1);
    // Disabling the actions must reach both kinds of button, the one showing the action's text and
    // the one with its own caption.
    remove.setEnabled(false);
    print.setEnabled(false);
    EXPECT_FALSE(ownCaption->isEnabled());
    EXPECT_FALSE(shown->isEnabled());
}

TEST(RibbonBar, ThePanelFollowsTheTabAndTheBarHidesWithoutTabs)
{
    QWidget window;
    ui::RibbonBar bar(&window);
    for (const char* caption : {"Rapor", "Tasarım", "Servis"})
        bar.addTab(QString::fromUtf8(caption));
    window.show();
    // The spy starts after the tabs exist, so signals sent while they were added do not count
    // towards the single one expected below.
    QSignalSpy changed(&bar, &ui::RibbonBar::currentChanged);

    bar.setCurrentIndex(2);
    EXPECT_EQ(bar.currentIndex(), 2);
    EXPECT_EQ(panels(bar)->currentIndex(), 2);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 2);

    bar.tabBar()->setCurrentIndex(1); // as a click would
    EXPECT_EQ(panels(bar)->currentIndex(), 1);

    bar.setTabVisible(0, false);
    // Asking for a hidden tab splits the two indexes: the tab bar stays on 1 while the stack moves
    // to panel 0. Code that needs the panel on show cannot rely on currentIndex() alone.
    bar.setCurrentIndex(0);
    EXPECT_EQ(bar.currentIndex(), 1) << "a hidden tab is not selected";
    EXPECT_EQ(panels(bar)->currentIndex(), 0) << "its panel shows";

    bar.setTabVisible(1, false);
    EXPECT_TRUE(bar.isVisible());
    // Tabs 0 and 1 are hidden already, so this hides the last one and the whole bar goes with it.
    // Showing any one of them must bring the bar back.
    bar.setTabVisible(2, false);
    EXPECT_FALSE(bar.isVisible());
    EXPECT_FALSE(bar.isTabVisible(2));
    bar.setTabVisible(2, true);
    EXPECT_TRUE(bar.isVisible());
}

TEST(RibbonBar, GroupsThatDoNotFitCollapseIntoDropDownsThatKeepEveryButton)
{
    QWidget window;
    auto* bar = new ui::RibbonBar(&window);
    const int tab = bar->addTab(QStringLiteral("Rapor"));
    QList<QGroupBox*> groups;
    QList<QAction*> actions;
    for (int n = 0; n < 8; ++n) {
        QGroupBox* group = bar->addGroup(tab, QStringLiteral("Grup %1").arg(n));
        for (int b = 0; b < 3; ++b) {
            auto* action = new QAction(QStringLiteral("Uzun Bir Komut %1-%2").arg(n).arg(b), &window);
            bar->addAction(group, action);
            actions << action;
        }
        groups << group;
    }
    // Measured while all eight groups are expanded. The same width, plus a margin, is used at the
    // end to expand them again.
    const int fullWidth = bar->sizeHint().width();
    const int narrow = fullWidth / 3;
    // Checks the premise of the test: if the minimum were wider than this, the right-edge checks
    // below could not hold whatever the collapsing did.
    ASSERT_LT(bar->minimumSizeHint().width(), narrow) << "collapsed groups fit a third of the row";
    window.resize(narrow, 200);
    // The window has no layout, so resizing it does not resize the bar. The geometry has to be set
    // by hand, here and again when widening.
    bar->setGeometry(0, 0, narrow, bar->sizeHint().height());
    window.show();

    EXPECT_FALSE(groups.first()->isHidden()) << "the first groups stay expanded";
    QGroupBox* last = groups.last();
    EXPECT_TRUE(last->isHidden());
    QToolButton* dropDown = bar->collapsedButton(last);
    ASSERT_NE(dropDown, nullptr);
    EXPECT_TRUE(dropDown->isVisible());
    EXPECT_EQ(dropDown->text(), "Grup 7");
    for (QGroupBox* group : groups) {
        const bool expanded = !group->isHidden();
        // The two flags must differ: each group shows either itself or its drop-down button, not
        // both and not neither.
        EXPECT_NE(expanded, bar->collapsedButton(group)->isVisible()) << group->title().toStdString();
        const QWidget* shown = expanded ? static_cast<QWidget*>(group) : bar->collapsedButton(group);
        EXPECT_LE(shown->geometry().right(), narrow) << group->title().toStdString();
    }

    QSignalSpy triggered(actions.last(), &QAction::triggered);
    QTest::mouseClick(dropDown, Qt::LeftButton);
    ASSERT_TRUE(last->isVisible()) << "the drop-down shows the group";
    // Child order follows creation order, so the last of the three buttons belongs to "Uzun Bir
    // Komut 7-2", the action the spy watches.
    QToolButton* inside = last->findChildren<QToolButton*>().last();
    EXPECT_EQ(inside->defaultAction(), actions.last());
    QTest::mouseClick(inside, Qt::LeftButton);
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_FALSE(last->isVisible()) << "pressing a button closes the drop-down";
    // The drop-down takes the group out of its panel while open. If it did not come back, the
    // panel could not expand it when the bar gets wider.
    EXPECT_EQ(last->parentWidget(), bar->panel(tab)) << "the group returns to its panel";

    window.resize(fullWidth + 50, 200);
    bar->setGeometry(0, 0, fullWidth + 50, bar->sizeHint().height());
    for (QGroupBox* group : groups)
        EXPECT_FALSE(group->isHidden()) << "a wide panel expands " << group->title().toStdString();
}

namespace {

// Sends the key to whichever widget has the focus at that moment, so successive calls walk the
// ribbon as a user would. The assertion leaves only this helper when nothing has the focus; the
// calling test runs on.
void typeKey(Qt::Key key)
{
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, key);
}

} // namespace

TEST(RibbonBar, F10WalksTheButtonsWithTheKeyboardAndEscReturnsTheFocus)
{
    QWidget window;
    auto* edit = new QLineEdit(&window);
    auto* bar = new ui::RibbonBar(&window);
    const int tab = bar->addTab(QStringLiteral("Rapor"));
    const int second = bar->addTab(QStringLiteral("Servis"));
    QList<QAction*> actions;
    // Appends each new action to one flat list that the checks index. Group A takes 0 to 2, G0 to
    // G5 take 3 to 14 in pairs, and S on the second tab takes 15.
    const auto addGroup = [&](int onTab, const QString& caption, int buttons) {
        QGroupBox* group = bar->addGroup(onTab, caption);
        for (int b = 0; b < buttons; ++b) {
            auto* action = new QAction(QStringLiteral("Uzun Bir Komut %1-%2").arg(caption).arg(b), &window);
            bar->addAction(group, action);
            actions << action;
        }
        return group;
    };
    addGroup(tab, QStringLiteral("A"), 3);
    QGroupBox* last = nullptr;
    for (int n = 0; n < 6; ++n)
        last = addGroup(tab, QStringLiteral("G%1").arg(n), 2);
    addGroup(second, QStringLiteral("S"), 1);
    // Leaves a gap in the first group, between actions 0 and 2, for the Right key to jump over.
    actions.at(1)->setEnabled(false);
    // Slightly less than the row asks for, so the last group has to collapse while the first stays
    // expanded. The test needs both kinds of stop.
    const int narrow = bar->sizeHint().width() - 20;
    window.resize(narrow, 200);
    bar->setGeometry(0, 40, narrow, bar->sizeHint().height());
    window.show();
    window.activateWindow();
    // QApplication::focusWidget() is null until the window is active, and every key below depends
    // on it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(last->isHidden()) << "the last group is collapsed";
    QToolButton* dropDown = bar->collapsedButton(last);
    // Gives null when the focus is not on a tool button. The drop-down of a collapsed group is
    // therefore compared as a widget instead of by its action.
    const auto focusedAction = [] {
        auto* button = qobject_cast<QToolButton*>(QApplication::focusWidget());
        return button ? button->defaultAction() : nullptr;
    };
    // This field is the place the focus must return to each time the ribbon is left.
    edit->setFocus();

    typeKey(Qt::Key_F10);
    EXPECT_EQ(focusedAction(), actions.at(0)) << "the first group's first button";
    typeKey(Qt::Key_Right);
    EXPECT_EQ(focusedAction(), actions.at(2)) << "a disabled button is skipped";
    typeKey(Qt::Key_Left);
    typeKey(Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), dropDown) << "Left from the first wraps to the collapsed group";
    typeKey(Qt::Key_Tab);
    EXPECT_EQ(focusedAction(), actions.at(0)) << "Tab from the last wraps to the first";
    typeKey(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), dropDown);

    // Of the 16 actions this is index 14, the second button of the collapsed group G5. The last
    // one, 15, belongs to the other tab.
    QSignalSpy lastTriggered(actions.at(actions.size() - 2), &QAction::triggered);
    typeKey(Qt::Key_Return);
    ASSERT_TRUE(last->isVisible()) << "Enter drops the group down";
    QList<QToolButton*> inside = last->findChildren<QToolButton*>();
    EXPECT_EQ(QApplication::focusWidget(), inside.first());
    // The dropped group has two buttons, so two steps to the right wrap round to the first. A walk
    // that left the group would end elsewhere.
    typeKey(Qt::Key_Right);
    typeKey(Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), inside.first()) << "the keys walk the dropped group only";
    typeKey(Qt::Key_Escape);
    EXPECT_FALSE(last->isVisible()) << "Esc closes the drop-down";
    EXPECT_EQ(QApplication::focusWidget(), dropDown);
    // Space opens the drop-down with its first button focused, Right moves to the second, and the
    // next Space presses that one.
    typeKey(Qt::Key_Space);
    typeKey(Qt::Key_Right);
    typeKey(Qt::Key_Space);
    EXPECT_EQ(lastTriggered.count(), 1) << "Space presses the dropped group's second button";
    EXPECT_FALSE(last->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), edit) << "pressing a button returns the focus";

    QSignalSpy firstTriggered(actions.at(0), &QAction::triggered);
    typeKey(Qt::Key_F10);
    typeKey(Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    typeKey(Qt::Key_F10);
    typeKey(Qt::Key_F10);
    EXPECT_EQ(QApplication::focusWidget(), edit) << "F10 again leaves the ribbon";
    // Leaving by Esc or by a second F10 must not press the button that had the focus.
    EXPECT_EQ(firstTriggered.count(), 0);

    typeKey(Qt::Key_F10);
    typeKey(Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), bar->tabBar());
    // On the tab bar the arrow keys switch tabs, whereas inside a panel they move between buttons.
    typeKey(Qt::Key_Right);
    EXPECT_EQ(bar->currentIndex(), second);
    typeKey(Qt::Key_Down);
    EXPECT_EQ(focusedAction(), actions.last()) << "Down enters the tab's panel";
    typeKey(Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), edit);

    QObject::connect(actions.at(0), &QAction::triggered, &window, [&window] {
        QDialog dialog(&window);
        // Queued before exec() blocks, the timer fires inside the dialog's own event loop and
        // closes it. Without it the test would wait for a user.
        QTimer::singleShot(0, &dialog, &QDialog::reject);
        dialog.exec();
    });
    bar->setCurrentIndex(tab);
    typeKey(Qt::Key_F10);
    typeKey(Qt::Key_Return);
    // Asks the window rather than the application, since a window remembers its focus widget even
    // while it is not the active one, as can happen just after a dialog.
    EXPECT_EQ(window.focusWidget(), edit) << "a command's dialog closed, the focus goes back";
    window.activateWindow(); // the window manager's part after a dialog
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    bar->setCurrentIndex(tab);
    // With every action disabled, the collapsed group has no button worth reaching, so its
    // drop-down must not be a stop either.
    for (QAction* action : actions)
        action->setEnabled(false);
    typeKey(Qt::Key_F10);
    EXPECT_EQ(QApplication::focusWidget(), edit) << "nothing enabled, no collapsed group's drop-down either";
    // Enabled again so that the last check depends on the hidden bar alone and not on a lack of
    // enabled buttons.
    for (QAction* action : actions)
        action->setEnabled(true);

    bar->setTabVisible(tab, false);
    bar->setTabVisible(second, false);
    typeKey(Qt::Key_F10);
    EXPECT_EQ(QApplication::focusWidget(), edit) << "a hidden ribbon is not entered";
}
