// Every window class of the program as a screen reader meets it: each
// focusable control it shows is announced by a name.
#include "WindowCases.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

bool takesFocus(const QWidget& Widget)
{
    return Widget.isVisible() && Widget.isEnabled() && (Widget.focusPolicy() & Qt::TabFocus);
}

// The focusable controls under Node that have no accessible name, as "class objectName".
void collectUnnamed(QAccessibleInterface* Node, QStringList& Unnamed, int Depth = 0)
{
    if (!Node || !Node->isValid() || Depth > 40) return;
    if (auto* widget = qobject_cast<QWidget*>(Node->object())) {
        if (takesFocus(*widget) && !Node->state().invisible &&
            Node->text(QAccessible::Name).trimmed().isEmpty())
            Unnamed << QString::fromLatin1(widget->metaObject()->className()) + u' ' + widget->objectName();
    }
    for (int i = 0; i < Node->childCount(); ++i)
        collectUnnamed(Node->child(i), Unnamed, Depth + 1);
}

// The controls under Node that the tree reports as showing while they are not.
void collectShownHidden(QAccessibleInterface* Node, QStringList& Found, int Depth = 0)
{
    if (!Node || !Node->isValid() || Depth > 40) return;
    if (auto* widget = qobject_cast<QWidget*>(Node->object())) {
        const QWidget* window = widget->window();
        const bool outside = !widget->isHidden() && widget->isVisible() &&
                             !QRect(QPoint(0, 0), window->size())
                                  .intersects(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()));
        if (outside && !Node->state().invisible)
            Found << QString::fromLatin1(widget->metaObject()->className()) + u' ' + widget->objectName();
    }
    for (int i = 0; i < Node->childCount(); ++i)
        collectShownHidden(Node->child(i), Found, Depth + 1);
}

class AccessibleNamesTest : public windowcases::WindowCaseTest
{
};

} // namespace

TEST_P(AccessibleNamesTest, EveryFocusableControlHasANameAndNothingOffScreenShows)
{
    windowcases::OpenedWindow form(GetParam());
    ASSERT_TRUE(form.get()) << form.failure();
    QStringList unnamed;
    QStringList shownHidden;
    for (QWidget* window : {form.get(), static_cast<QWidget*>(program.window)}) {
        collectUnnamed(QAccessible::queryAccessibleInterface(window), unnamed);
        collectShownHidden(QAccessible::queryAccessibleInterface(window), shownHidden);
    }
    QStringList gaps;
    for (const QString& control : unnamed)
        gaps << QStringLiteral("unnamed: ") + control;
    for (const QString& control : shownHidden)
        gaps << QStringLiteral("shown: ") + control;
    // "unnamed: <class> <objectName>" for a focusable control without a name,
    // "shown: ..." for one the tree reports as showing outside its window.
    EXPECT_EQ(gaps, QStringList());
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, AccessibleNamesTest, testing::ValuesIn(windowcases::EveryWindow()),
                         windowcases::caseName);
