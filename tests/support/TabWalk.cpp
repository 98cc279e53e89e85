/*
 * Checks keyboard navigation by sending key presses and comparing the focus before and after each
 * one, and lists the controls a window offers to Tab. With no focused widget the walk is empty;
 * one that runs out of steps has closed false and stuckOn null.
 */
#include "support/TabWalk.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace testsupport {

TabWalk walkTab(bool forward, int maxSteps)
{
    TabWalk walk;
    QWidget* start = QApplication::focusWidget();
    for (int step = 0; start && step < maxSteps; ++step) {
        QWidget* before = QApplication::focusWidget();
        QTest::keyClick(before, forward ? Qt::Key_Tab : Qt::Key_Backtab);
        QWidget* after = QApplication::focusWidget();
        if (after == before) {
            walk.stuckOn = before;
            break;
        }
        walk.visited << after;
        if (after == start) {
            walk.closed = true;
            break;
        }
    }
    return walk;
}

QList<QWidget*> tabStops(const QWidget* window)
{
    // findChildren() also reaches into child windows, which the window() test keeps out. The order
    // is that of the object tree, not the tab order.
    QList<QWidget*> stops;
    for (QWidget* widget : window->findChildren<QWidget*>())
        if ((widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy() && widget->isVisibleTo(window) &&
            widget->isEnabled() && widget->window() == window)
            stops << widget;
    return stops;
}

QStringList widgetNames(const QList<QWidget*>& widgets)
{
    QStringList names;
    for (const QWidget* widget : widgets)
        names << (widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                 : widget->objectName());
    return names;
}

} // namespace testsupport
