// Every window class of the program at its minimum size fits a 1280×800
// screen, and on a 1280 px wide window every ribbon group is on screen,
// expanded or collapsed behind its drop-down button.
#include "WindowCases.h"

#include "platform/ui/RibbonBar.h"
#include "support/CaptionCheck.h"

#include <QApplication>
#include <QGroupBox>
#include <QLayout>
#include <QTabBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

const QSize Screen(1280, 800);

QSize minimumSizeOf(QWidget* Form)
{
    if (QLayout* layout = Form->layout()) layout->activate();
    const QSize hint = Form->minimumSizeHint();
    return hint.isValid() ? Form->minimumSize().expandedTo(hint) : Form->minimumSize();
}

// Every tab of the window's ribbons shown, as the widest use of the window has them.
void showEveryRibbonTab(QWidget* Form)
{
    for (ui::RibbonBar* bar : Form->findChildren<ui::RibbonBar*>())
        for (int tab = 0; tab < bar->count(); ++tab)
            bar->setTabVisible(tab, true);
}

void layOut(QWidget* Form, const QSize& Size)
{
    Form->resize(Size);
    QApplication::processEvents();
    if (QLayout* layout = Form->layout()) layout->activate();
    QApplication::processEvents();
}

// The groups of the ribbon's tabs that lie, expanded or collapsed, beyond
// the window's right edge or nowhere.
QStringList groupsOffScreen(QWidget* Form, ui::RibbonBar* Bar)
{
    QStringList off;
    for (int tab = 0; tab < Bar->count(); ++tab) {
        if (!Bar->isTabVisible(tab)) continue;
        Bar->setCurrentIndex(tab);
        QApplication::processEvents();
        for (QGroupBox* group : Bar->panel(tab)->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly)) {
            QToolButton* dropDown = Bar->collapsedButton(group);
            QWidget* shown = !group->isHidden()                  ? static_cast<QWidget*>(group)
                             : dropDown && !dropDown->isHidden() ? dropDown
                                                                 : nullptr;
            const int right = shown ? shown->mapTo(Form, QPoint(shown->width(), 0)).x() : -1;
            if (!shown || right > Form->width())
                off << Bar->tabBar()->tabText(tab) + QStringLiteral(": ") + group->title();
        }
    }
    return off;
}

class WindowSizeTest : public windowcases::WindowCaseTest
{
};

} // namespace

TEST_P(WindowSizeTest, ItsMinimumSizeFitsTheScreenAndItsRibbonGroupsStayOnIt)
{
    windowcases::OpenedWindow form(GetParam());
    ASSERT_TRUE(form.get()) << form.failure();

    showEveryRibbonTab(form.get());
    const QSize minimum = minimumSizeOf(form.get());
    EXPECT_LE(minimum.width(), Screen.width());
    EXPECT_LE(minimum.height(), Screen.height());

    layOut(form.get(), minimum);
    EXPECT_EQ(testsupport::clippedCaptions(form.get()), QStringList()) << "at its minimum size";

    layOut(form.get(), QSize(Screen.width(), qMax(minimum.height(), form->height())));
    for (ui::RibbonBar* bar : form->findChildren<ui::RibbonBar*>())
        EXPECT_EQ(groupsOffScreen(form.get(), bar), QStringList());

    if (form.get()) form->close();
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, WindowSizeTest, testing::ValuesIn(windowcases::EveryWindow()),
                         windowcases::caseName);
