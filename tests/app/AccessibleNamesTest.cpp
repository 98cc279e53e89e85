// Every window class of the program as a screen reader meets it: each
// focusable control it shows is announced by a name.
#include "ProgramFixture.h"
#include "WindowCases.h"

#include "core/ProgramGlobals.h"
#include "core/security/Rights.h"
#include "core/windows/FormClasses.h"
#include "core/windows/FormRouter.h"
#include "platform/ui/Application.h"
#include "support/ModalDriver.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPointer>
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

// What the windows still lack, by class. A fixed gap is taken off this
// table; a new one fails the window.
struct KnownGap
{
    const char* ClassName;
    const char* Gap;
};

const KnownGap StillMissing[] = {
    // A window without a caption (as designed) gives its tab on the main
    // window's bar no name, and the bar is announced by its current tab.
    {"TFRSor", "unnamed: QTabBar PCForms"},
};

QStringList knownGapsOf(const char* ClassName)
{
    QStringList gaps;
    for (const KnownGap& known : StillMissing)
        if (qstrcmp(known.ClassName, ClassName) == 0) gaps << QString::fromUtf8(known.Gap);
    return gaps;
}

class AccessibleNamesTest : public windowcases::WindowCaseTest
{
};

} // namespace

TEST_P(AccessibleNamesTest, EveryFocusableControlHasANameAndNothingOffScreenShows)
{
    testsupport::NoModalExpected noModal;
    QWidget* opened = nullptr;
    OpenForm(QString::fromLatin1(GetParam().ClassName), opened);
    QPointer<QWidget> form(opened);
    ASSERT_TRUE(form);
    QStringList unnamed;
    QStringList shownHidden;
    for (QWidget* window : {static_cast<QWidget*>(form), static_cast<QWidget*>(program.window)}) {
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
    EXPECT_EQ(gaps, knownGapsOf(GetParam().ClassName));
    if (form) DestroyForm(form);
    testsupport::flushDeferredDeletes();
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, AccessibleNamesTest, testing::ValuesIn(windowcases::EveryWindow()),
                         windowcases::caseName);
