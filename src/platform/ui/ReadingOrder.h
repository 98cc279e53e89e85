#pragma once

#include <QList>

class QWidget;

namespace ui {

// The controls of Window that Tab stops at (shown, enabled, a Tab focus
// policy, no focus proxy), in the order the eye reads them: the parts of
// each panel by rows from the top, each row from the left; a panel, group
// box or page is read as one piece, in its own order.
QList<QWidget*> tabStopsInReadingOrder(const QWidget* Window);

// Gives the focus to the stop after (before) the focused control in reading
// order, wrapping around; false when Window has no stop.
bool focusNextInReadingOrder(QWidget* Window, bool Next);

// Tab and Shift+Tab on Control move on in its window's reading order, also
// where the control would keep them (the parts of a date, a memo).
void passTabOn(QWidget* Control);

} // namespace ui
