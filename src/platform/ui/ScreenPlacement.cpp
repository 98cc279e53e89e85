/*
 * Shifts a top-level window, measured with its frame, into its screen's available area.
 */
#include "platform/ui/ScreenPlacement.h"

#include <QScreen>
#include <QWidget>

namespace ui {

void keepOnScreen(QWidget* Window)
{
    const QScreen* screen = Window->screen();
    if (!screen || !Window->isWindow()) return;
    const QRect area = screen->availableGeometry();
    const QRect frame = Window->frameGeometry();
    // right() is the last column inside, hence the + 1: in an area of 0 to 1919, a frame 500 wide
    // at 1600 moves to 1420.
    const int left = qMax(area.left(), qMin(frame.left(), area.right() + 1 - frame.width()));
    const int top = qMax(area.top(), qMin(frame.top(), area.bottom() + 1 - frame.height()));
    if (left != frame.left() || top != frame.top()) Window->move(left, top);
}

} // namespace ui
