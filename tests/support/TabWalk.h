#pragma once

#include <QList>
#include <QStringList>

class QWidget;

namespace testsupport {

// Where Tab (Shift+Tab going back) takes the focus, pressed on the focused
// control until the focus returns to where it started, stays put or has
// moved maxSteps times.
struct TabWalk
{
    QList<QWidget*> visited; // after each press, the start last when the walk closed
    bool closed = false;     // the focus came back to the start
    QWidget* stuckOn = nullptr;
};
TabWalk walkTab(bool forward = true, int maxSteps = 200);

// The window's controls that take Tab focus: shown, enabled, a Tab focus
// policy and no focus proxy.
QList<QWidget*> tabStops(const QWidget* window);

// Each widget by its objectName (its class name when unnamed).
QStringList widgetNames(const QList<QWidget*>& widgets);

} // namespace testsupport
