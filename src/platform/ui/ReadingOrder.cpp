#include "platform/ui/ReadingOrder.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QSet>
#include <QWidget>
#include <algorithm>

namespace ui {

namespace {

// Two parts whose heights overlap by less than this are on different rows.
constexpr int RowSlack = 2;

bool isTabStop(const QWidget* Candidate, const QWidget* Window)
{
    return !Candidate->focusProxy() && (Candidate->focusPolicy() & Qt::TabFocus) &&
           Candidate->isVisibleTo(Window) && Candidate->isEnabled() && Candidate->window() == Window;
}

// Sorts the parts of one panel into rows from the top, each row from the
// left; a part joins a row when its height overlaps every part of it.
void sortByRows(QList<QWidget*>& Parts)
{
    std::stable_sort(Parts.begin(), Parts.end(), [](const QWidget* A, const QWidget* B) {
        return A->y() != B->y() ? A->y() < B->y() : A->x() < B->x();
    });
    for (qsizetype rowStart = 0; rowStart < Parts.size();) {
        int rowBottom = Parts.at(rowStart)->geometry().bottom();
        qsizetype rowEnd = rowStart + 1;
        for (; rowEnd < Parts.size() && Parts.at(rowEnd)->y() < rowBottom - RowSlack; ++rowEnd)
            rowBottom = std::min(rowBottom, Parts.at(rowEnd)->geometry().bottom());
        std::stable_sort(Parts.begin() + rowStart, Parts.begin() + rowEnd,
                         [](const QWidget* A, const QWidget* B) { return A->x() < B->x(); });
        rowStart = rowEnd;
    }
}

void collectInOrder(const QWidget* Panel, const QSet<const QWidget*>& Holders, const QWidget* Window,
                    QList<QWidget*>& Stops)
{
    QList<QWidget*> parts;
    for (QObject* child : Panel->children()) {
        auto* part = qobject_cast<QWidget*>(child);
        if (part && Holders.contains(part)) parts << part;
    }
    sortByRows(parts);
    for (QWidget* part : parts) {
        // A list or memo comes after the stops on its frame (a grid's filter row
        // over its cells); any other stop before the stops it holds.
        const bool stop = isTabStop(part, Window);
        const bool last = qobject_cast<QAbstractScrollArea*>(part) != nullptr;
        if (stop && !last) Stops << part;
        collectInOrder(part, Holders, Window, Stops);
        if (stop && last) Stops << part;
    }
}

} // namespace

QList<QWidget*> tabStopsInReadingOrder(const QWidget* Window)
{
    // The stops and every panel that holds one.
    QSet<const QWidget*> holders;
    for (QWidget* candidate : Window->findChildren<QWidget*>()) {
        if (!isTabStop(candidate, Window)) continue;
        for (const QWidget* w = candidate; w && w != Window && !holders.contains(w); w = w->parentWidget())
            holders.insert(w);
    }
    QList<QWidget*> stops;
    collectInOrder(Window, holders, Window, stops);
    return stops;
}

bool focusNextInReadingOrder(QWidget* Window, bool Next)
{
    const QList<QWidget*> stops = tabStopsInReadingOrder(Window);
    if (stops.isEmpty()) return false;
    // The stop that holds the focus: the focused control or the one it is part of.
    qsizetype current = -1;
    for (QWidget* w = Window->focusWidget(); w && current < 0 && w != Window; w = w->parentWidget())
        current = stops.indexOf(w);
    const qsizetype count = stops.size();
    const qsizetype target =
        current < 0 ? (Next ? 0 : count - 1) : (current + (Next ? 1 : count - 1)) % count;
    stops.at(target)->setFocus(Next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

namespace {

class TabPasser : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(Event);
        if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) ||
            key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        auto* control = static_cast<QWidget*>(Watched);
        return focusNextInReadingOrder(control->window(),
                                       key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
    }
};

} // namespace

void passTabOn(QWidget* Control)
{
    Control->installEventFilter(new TabPasser(Control));
}

} // namespace ui
