#include "forms/list/StdDev.h"

#include "platform/ui/MenuBarFollower.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>

namespace {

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
    ui::hideWhileEmpty(StdMenu);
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
