/*
 * Moves the keyboard focus past a container's tab stops and takes hidden tab bars out of the Tab
 * order.
 */
#include "platform/ui/FocusChain.h"

#include "platform/ui/ReadingOrder.h"

#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

namespace ui {

bool focusNextOutside(QWidget* Container, bool Next)
{
    QWidget* window = Container->window();
    const QList<QWidget*> stops = tabStopsInReadingOrder(window);
    const auto inside = [Container](const QWidget* Stop) {
        return Stop == Container || Container->isAncestorOf(Stop);
    };
    // Where the container's stops begin and end in reading order.
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < stops.size(); ++i) {
        if (!inside(stops.at(i))) continue;
        if (first < 0) first = i;
        last = i;
    }
    const qsizetype count = stops.size();
    // Gives up when the container has no stop, or when its span covers the whole list.
    if (first < 0 || last - first + 1 >= count) return false;
    // Wraps round at both ends: of 5 stops with the container at 3 and 4, Next gives (4 + 1) % 5 =
    // 0; with the container at 0 and 1, going back gives (0 - 1 + 5) % 5 = 4.
    QWidget* target = Next ? stops.at((last + 1) % count) : stops.at((first - 1 + count) % count);
    if (inside(target)) return false;
    target->setFocus(Next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void hideTabBar(QTabWidget* Pages)
{
    Pages->tabBar()->hide();
    Pages->tabBar()->setFocusPolicy(Qt::NoFocus);
}

} // namespace ui
