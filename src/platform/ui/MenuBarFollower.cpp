/*
 * Ties a menu bar's visibility to its actions. An event filter on the bar notices actions being
 * added, removed or changed and queues a recount, which shows the bar if at least one action is
 * visible.
 */
#include "platform/ui/MenuBarFollower.h"

#include <QAction>
#include <QEvent>
#include <QMenuBar>

namespace ui {

namespace {

class MenuBarFollower : public QObject
{
public:
    // The bar is also the parent, so it deletes the follower and m_bar stays valid throughout.
    explicit MenuBarFollower(QMenuBar* Bar) : QObject(Bar), m_bar(Bar)
    {
        Bar->installEventFilter(this);
        follow();
    }
    bool eventFilter(QObject*, QEvent* Event) override
    {
        // After the bar has taken the change in.
        if (Event->type() == QEvent::ActionAdded || Event->type() == QEvent::ActionRemoved ||
            Event->type() == QEvent::ActionChanged)
            QMetaObject::invokeMethod(
                this, [this] { follow(); }, Qt::QueuedConnection);
        // The event is only observed, and false lets the bar handle it.
        return false;
    }

private:
    void follow()
    {
        bool anyShown = false;
        for (const QAction* action : m_bar->actions())
            anyShown = anyShown || action->isVisible();
        m_bar->setVisible(anyShown);
    }

    QMenuBar* m_bar;
};

} // namespace

void hideWhileEmpty(QMenuBar* Bar)
{
    new MenuBarFollower(Bar);
}

} // namespace ui
