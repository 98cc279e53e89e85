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

// A key that stands for a letter or digit, Turkish letters (Ç, Ş, Ö, ...) included.
bool isCharacterKey(int Key)
{
    return Key >= Qt::Key_0 && Key < Qt::Key_Escape && QChar::isLetterOrNumber(char32_t(Key));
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
    if (modifiers != Qt::AltModifier || !isCharacterKey(Key)) return false;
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
