/*
 * Walks the ribbon's buttons by taking key presses before the widgets see them. F10 runs toggle,
 * which remembers the focused widget in m_returnTo and focuses the first button; from then on
 * eventFilter passes keys to buttonKey or tabBarKey. The list of buttons is asked from the current
 * panel at each step, so collapsed, dropped-down and disabled buttons are accounted for. leave
 * hands the focus back and forgets m_returnTo.
 */
#include "platform/ui/RibbonKeyboard.h"

#include "platform/ui/RibbonBar.h"
#include "platform/ui/RibbonPanel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QTabBar>
#include <QToolButton>

namespace ui {

RibbonKeyboard::RibbonKeyboard(RibbonBar* bar) : QObject(bar), m_bar(bar)
{
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), bar);
    f10->setContext(Qt::WindowShortcut);
    connect(f10, &QShortcut::activated, this, &RibbonKeyboard::toggle);
    bar->tabBar()->installEventFilter(this);
}

QList<QToolButton*> RibbonKeyboard::buttons() const
{
    RibbonPanel* panel = m_bar->currentPanel();
    return panel ? panel->keyboardButtons() : QList<QToolButton*>{};
}

// A button of the bar, also one in a dropped-down group (a window of its own).
bool RibbonKeyboard::ownsButton(const QWidget* widget) const
{
    // A null widget, as when nothing has the focus, ends here too.
    if (!qobject_cast<const QToolButton*>(widget)) return false;
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w == m_bar) return true;
    return false;
}

void RibbonKeyboard::focusButton(QToolButton* button)
{
    // Installing the same filter again does not double it. It stays on the button after the focus
    // has gone, which is why eventFilter checks hasFocus.
    button->installEventFilter(this);
    button->setFocus(Qt::TabFocusReason);
}

void RibbonKeyboard::focusFirst()
{
    const QList<QToolButton*> all = buttons();
    if (!all.isEmpty()) focusButton(all.first());
}

void RibbonKeyboard::toggle()
{
    QWidget* focused = QApplication::focusWidget();
    if (ownsButton(focused)) {
        // Before leave, so that the popup is closed when the focus goes back.
        cancel();
        leave();
        return;
    }
    if (!m_bar->isVisible() || buttons().isEmpty()) return;
    m_returnTo = focused;
    focusFirst();
}

void RibbonKeyboard::move(QToolButton* from, int step)
{
    const QList<QToolButton*> all = buttons();
    if (all.isEmpty()) return;
    const int at = int(all.indexOf(from));
    const int count = int(all.size());
    // Adding count keeps the remainder from going negative: with 5 buttons, a step of -1 from 0
    // gives 4 % 5 = 4, and a step of 1 from 4 gives 10 % 5 = 0. A button no longer in the list
    // leads to the first one.
    focusButton(all.at(at < 0 ? 0 : (at + step + count) % count));
}

void RibbonKeyboard::press(QToolButton* button)
{
    // The command may destroy the ribbon, and this object with it.
    const QPointer<RibbonKeyboard> alive(this);
    if (button->menu())
        button->showMenu();
    else
        button->click();
    if (!alive) return;
    RibbonPanel* panel = m_bar->currentPanel();
    // The click has dropped a group down. Otherwise the focus is returned only if it is still in
    // the ribbon or nowhere, so a command that moved it elsewhere keeps its choice.
    if (panel && panel->droppedGroupButton() == button)
        focusFirst();
    else if (!QApplication::focusWidget() || ownsButton(QApplication::focusWidget()))
        leave(); // also after a dialog the command showed and closed again
}

// Closes a dropped-down group, its drop-down button keeping the focus.
void RibbonKeyboard::cancel()
{
    RibbonPanel* panel = m_bar->currentPanel();
    // Read before closePopup, which resets the panel's dropped group before it returns.
    QToolButton* dropped = panel ? panel->droppedGroupButton() : nullptr;
    if (!dropped) return;
    panel->closePopup();
    focusButton(dropped);
}

void RibbonKeyboard::leave()
{
    QWidget* focused = QApplication::focusWidget();
    if (QWidget* target = m_returnTo.data()) {
        m_returnTo = nullptr;
        target->setFocus(Qt::OtherFocusReason);
    } else if (ownsButton(focused)) {
        focused->clearFocus();
    }
}

bool RibbonKeyboard::buttonKey(QToolButton* button, int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Backtab:
        move(button, -1);
        return true;
    case Qt::Key_Right:
    case Qt::Key_Tab:
        move(button, 1);
        return true;
    case Qt::Key_Up:
        if (m_bar->tabBar()->isVisible() && !m_bar->currentPanel()->droppedGroupButton())
            m_bar->tabBar()->setFocus(Qt::TabFocusReason);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        press(button);
        return true;
    case Qt::Key_Escape:
        if (m_bar->currentPanel()->droppedGroupButton())
            cancel();
        else
            leave();
        return true;
    default:
        return false;
    }
}

bool RibbonKeyboard::tabBarKey(int key)
{
    switch (key) {
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Set only when the tab bar was reached without F10; after Up from a button the widget
        // remembered earlier stays the target.
        if (!m_returnTo) m_returnTo = m_bar->tabBar();
        focusFirst();
        return true;
    case Qt::Key_Escape:
        if (!m_returnTo) return false;
        leave();
        return true;
    default:
        return false;
    }
}

bool RibbonKeyboard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    if (watched == m_bar->tabBar()) return tabBarKey(key->key());
    auto* button = qobject_cast<QToolButton*>(watched);
    if (!button || !button->hasFocus()) return false;
    // A held key repeats only for Left and Right. Holding Enter on a drop-down button would
    // otherwise go on to press the first button of the group it has just opened.
    if (key->isAutoRepeat() && key->key() != Qt::Key_Left && key->key() != Qt::Key_Right) return true;
    return buttonKey(button, key->key());
}

} // namespace ui
