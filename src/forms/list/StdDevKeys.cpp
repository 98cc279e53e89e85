#include "forms/list/StdDev.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenuBar>

namespace {

// Shows the menu bar while it holds items.
class MenuBarFollower : public QObject
{
public:
    explicit MenuBarFollower(QMenuBar* Bar) : QObject(Bar), FBar(Bar)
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
        return false;
    }

private:
    void follow()
    {
        bool anyShown = false;
        for (const QAction* action : FBar->actions())
            anyShown = anyShown || action->isVisible();
        FBar->setVisible(anyShown);
    }

    QMenuBar* FBar;
};

// An action the user can reach now: enabled, visible, and shown by a widget on screen.
bool reachable(const QAction& Action)
{
    if (!Action.isEnabled() || !Action.isVisible()) return false;
    for (const QObject* object : Action.associatedObjects())
        if (const auto* widget = qobject_cast<const QWidget*>(object); widget && widget->isVisible())
            return true;
    return false;
}

} // namespace

void TFStdDev::HideEmptyMenuBar()
{
    new MenuBarFollower(StdMenu);
}

bool TFStdDev::RunAccelerator(QKeyEvent* Event, int& Key)
{
    const Qt::KeyboardModifiers modifiers =
        Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (modifiers != Qt::AltModifier || Key < Qt::Key_0 || Key > Qt::Key_Z) return false;
    const QKeySequence pressed(QKeyCombination(Qt::AltModifier, Qt::Key(Key)));
    for (QAction* action : findChildren<QAction*>()) {
        if (QKeySequence::mnemonic(action->text()) != pressed || !reachable(*action)) continue;
        action->trigger();
        Key = 0;
        Event->accept();
        return true;
    }
    return false;
}
