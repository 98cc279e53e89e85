/*
 * Keeps tool bar items out of the overflow menu, either by a minimum width or by spreading the
 * actions over several bars. For the latter an event filter watches the bars and calls arrange,
 * which measures the actions, splits them into rows and, only if the split differs from what the
 * bars hold, moves actions between them. Moving actions raises the very events the filter listens
 * for, so m_arranging shuts them out meanwhile.
 */
#include "platform/ui/WholeToolBars.h"

#include <algorithm>

#include <QBoxLayout>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace ui {

namespace {

// Element by element: QList's == hands an empty list's null data to memcmp.
bool sameActions(const QList<QAction*>& a, const QList<QAction*>& b)
{
    return a.size() == b.size() && (a.isEmpty() || std::equal(a.cbegin(), a.cend(), b.cbegin()));
}

int handleWidth(QToolBar* Bar)
{
    return Bar->isMovable() ? Bar->style()->pixelMetric(QStyle::PM_ToolBarHandleExtent) : 0;
}

int marginsWidth(QLayout* Layout)
{
    return Layout->contentsMargins().left() + Layout->contentsMargins().right();
}

// The width of the bar's shown items side by side, with its margins and spacing.
int itemsWidth(QToolBar* Bar)
{
    // Sums size hints rather than actual widths, so an item already pushed into the overflow still
    // counts in full.
    QLayout* layout = Bar->layout();
    if (!layout) return 0;
    int width = marginsWidth(layout);
    int shown = 0;
    for (QAction* action : Bar->actions()) {
        QWidget* item = action->isVisible() ? Bar->widgetForAction(action) : nullptr;
        if (!item) continue;
        width += item->sizeHint().width();
        ++shown;
    }
    // Spacing lies between items only: three shown items have two gaps, and qMax keeps an empty
    // bar from counting minus one.
    return width + qMax(0, shown - 1) * layout->spacing() + handleWidth(Bar);
}

// Spreads the actions of a bar and its follow-on rows over as many rows as
// its width needs, in their order.
class ToolBarRows : public QObject
{
public:
    explicit ToolBarRows(QToolBar* First) : QObject(First), m_first(First) { watch(First); }

    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        switch (Event->type()) {
        // Only the first bar's width decides the split, so resizing a further row changes nothing.
        case QEvent::Resize:
            if (Watched == m_first) arrange();
            break;
        case QEvent::ActionAdded:
        case QEvent::ActionRemoved:
        case QEvent::ActionChanged:
            // The filter sees an action event before the bar handles it, when the bar may not have
            // made or dropped the button yet; measuring therefore waits for the event loop.
            arrangeLater();
            break;
        default:
            break;
        }
        // The events are only observed; returning true would keep them from the bars.
        return false;
    }

private:
    void watch(QToolBar* Bar) { Bar->installEventFilter(this); }

    QList<QToolBar*> bars() const
    {
        QList<QToolBar*> all{m_first};
        for (const QPointer<QToolBar>& row : m_rows)
            if (row) all << row;
        return all;
    }

    void arrangeLater()
    {
        // One queued run serves a whole burst of action events, and those raised by apply itself
        // queue none.
        if (m_arranging || m_pending) return;
        m_pending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_pending = false;
                arrange();
            },
            Qt::QueuedConnection);
    }

    // Each action's width on whichever bar shows it now; 0 for a hidden one.
    QHash<QAction*, int> widths(const QList<QToolBar*>& Bars, QList<QAction*>& Order) const
    {
        QHash<QAction*, int> width;
        for (QToolBar* bar : Bars)
            for (QAction* action : bar->actions()) {
                // Reading the bars from top to bottom joins the rows back into one sequence,
                // hidden actions included, which is then split afresh.
                Order << action;
                QWidget* item = action->isVisible() ? bar->widgetForAction(action) : nullptr;
                width.insert(action, item ? item->sizeHint().width() : 0);
            }
        return width;
    }

    // Fills each row greedily. With a start of 10, a spacing of 5, a Width of 100 and three items
    // of 40, the second brings used to 95; the third would need 140, so it opens a new row.
    QList<QList<QAction*>> rowsFor(int Width, const QList<QAction*>& Order,
                                   const QHash<QAction*, int>& ItemWidth) const
    {
        QLayout* layout = m_first->layout();
        const int start = marginsWidth(layout) + handleWidth(m_first);
        QList<QList<QAction*>> rows{{}};
        int used = start;
        bool rowHasItem = false;
        for (QAction* action : Order) {
            const int width = ItemWidth.value(action);
            // A hidden action takes no room but stays in the current row, so it keeps its place
            // for when it is shown again.
            if (width > 0) {
                const int needed = used + (rowHasItem ? layout->spacing() : 0) + width;
                // Asking for rowHasItem lets an item wider than Width stand alone in its row
                // instead of opening rows forever or leaving an empty one.
                if (rowHasItem && needed > Width) {
                    rows.append(QList<QAction*>());
                    used = start;
                    rowHasItem = false;
                }
                used += (rowHasItem ? layout->spacing() : 0) + width;
                rowHasItem = true;
            }
            rows.last() << action;
        }
        return rows;
    }

    // Index 0 is the first bar; higher ones are created on demand, so the first further bar has
    // Index 1 and a name ending in "Row2".
    QToolBar* row(qsizetype Index)
    {
        while (m_rows.size() < Index) {
            auto* box = qobject_cast<QBoxLayout*>(m_first->parentWidget()->layout());
            auto* bar = new QToolBar(m_first->parentWidget());
            bar->setObjectName(m_first->objectName() + QStringLiteral("Row") +
                               QString::number(m_rows.size() + 2));
            bar->setMovable(m_first->isMovable());
            bar->setFloatable(false);
            bar->setIconSize(m_first->iconSize());
            bar->setToolButtonStyle(m_first->toolButtonStyle());
            // Each new bar goes right below those already there, counted from the first bar's
            // place in the layout.
            box->insertWidget(box->indexOf(m_first) + int(m_rows.size()) + 1, bar);
            m_rows << bar;
            watch(bar);
        }
        return Index == 0 ? m_first.data() : m_rows.at(Index - 1).data();
    }

    // Moves the actions whose row changed; a moved button keeps its focus policy.
    void apply(const QList<QList<QAction*>>& Rows)
    {
        QHash<QAction*, Qt::FocusPolicy> policy;
        // Runs over surplus bars too: Rows.value gives them an empty list, so they are cleared.
        // All removals come before any insertion, so that an action leaves its old bar before it
        // joins the new one.
        for (qsizetype i = 0; i < qMax(Rows.size(), m_rows.size() + 1); ++i) {
            QToolBar* bar = row(i);
            const QList<QAction*> wanted = Rows.value(i);
            for (QAction* action : bar->actions())
                if (!wanted.contains(action)) {
                    // Removing the action destroys its button and inserting it makes a new one
                    // with the default policy, so the old policy is noted here.
                    if (QWidget* item = bar->widgetForAction(action))
                        policy.insert(action, item->focusPolicy());
                    bar->removeAction(action);
                }
        }
        for (qsizetype i = 0; i < Rows.size(); ++i) {
            QToolBar* bar = row(i);
            const QList<QAction*>& wanted = Rows.at(i);
            for (qsizetype k = 0; k < wanted.size(); ++k) {
                if (bar->actions().contains(wanted.at(k))) continue;
                // The next wanted action already on the bar marks the place: with A, B, C wanted
                // and A, C present, B goes before C. With none found, the null pointer appends.
                QAction* before = nullptr;
                for (qsizetype next = k + 1; next < wanted.size() && !before; ++next)
                    if (bar->actions().contains(wanted.at(next))) before = wanted.at(next);
                bar->insertAction(before, wanted.at(k));
                QWidget* item = bar->widgetForAction(wanted.at(k));
                if (item && policy.contains(wanted.at(k))) item->setFocusPolicy(policy.value(wanted.at(k)));
            }
        }
        // Bars left without actions are hidden, not deleted, and serve again when the width
        // shrinks.
        for (qsizetype i = 0; i < m_rows.size(); ++i)
            m_rows.at(i)->setHidden(Rows.value(i + 1).isEmpty() || m_first->isHidden());
    }

    void arrange()
    {
        // Without a box layout around the first bar there is nowhere to put further rows, so
        // nothing is changed.
        if (m_arranging || !m_first || !m_first->layout() || m_first->width() <= 0 ||
            !qobject_cast<QBoxLayout*>(m_first->parentWidget()->layout()))
            return;
        m_arranging = true;
        const QList<QToolBar*> all = bars();
        QList<QAction*> order;
        const QHash<QAction*, int> width = widths(all, order);
        const QList<QList<QAction*>> rows = rowsFor(m_first->width(), order, width);
        // More rows than bars always means a change; a surplus bar is compared with an empty list.
        bool same = rows.size() <= all.size();
        for (qsizetype i = 0; same && i < all.size(); ++i)
            same = sameActions(all.at(i)->actions(), rows.value(i));
        if (!same) apply(rows);
        m_arranging = false;
    }

    QPointer<QToolBar> m_first;
    QList<QPointer<QToolBar>> m_rows;
    bool m_arranging = false;
    bool m_pending = false;
};

} // namespace

void letToolBarButtonsTakeTab(QWidget* Window)
{
    // Names starting with "qt_" are Qt's own, such as the overflow button, and keep their policy.
    for (QToolBar* bar : Window->findChildren<QToolBar*>())
        for (QToolButton* button : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
            if (!button->objectName().startsWith(QLatin1String("qt_"))) button->setFocusPolicy(Qt::TabFocus);
}

void keepToolBarWhole(QToolBar* Bar)
{
    // Measured once, at this call; items added later need another call.
    Bar->setMinimumWidth(itemsWidth(Bar));
}

void wrapToolBar(QToolBar* Bar)
{
    // The bar owns the object as its parent. Nothing is split until the first resize or action
    // event arrives.
    new ToolBarRows(Bar);
}

} // namespace ui
