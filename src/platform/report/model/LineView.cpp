/*
 * Works out which line to draw in a rectangle.
 */
#include "platform/report/model/LineView.h"

namespace report {

QLineF LineView::lineIn(const QRectF& rect, bool diagonal)
{
    if (diagonal) return QLineF(rect.topLeft(), rect.bottomRight());
    // A square counts as wide: 10 by 10 gives the top edge.
    if (rect.width() >= rect.height()) return QLineF(rect.topLeft(), rect.topRight());
    return QLineF(rect.topLeft(), rect.bottomLeft());
}

} // namespace report
