#pragma once

#include <QObject>
#include <QPointer>

class QToolButton;
class QWidget;

namespace ui {

class RibbonBar;

// Keyboard use of a ribbon whose buttons take no focus from the mouse. F10
// puts the focus on the current panel's first enabled button (a collapsed
// group counts as its drop-down button); Left/Right and Tab/Shift+Tab move
// between the buttons, Up goes to the tab bar and Down back, Enter or Space
// presses, Esc returns the focus where it was. A pressed drop-down puts the
// focus on the dropped group's first button; Esc there closes the group.
class RibbonKeyboard : public QObject
{
public:
    explicit RibbonKeyboard(RibbonBar* bar);

    // F10: into the ribbon, or back out when already there.
    void toggle();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QToolButton*> buttons() const;
    bool ownsButton(const QWidget* widget) const;
    void focusButton(QToolButton* button);
    void focusFirst();
    void move(QToolButton* from, int step);
    void press(QToolButton* button);
    void cancel();
    void leave();
    bool buttonKey(QToolButton* button, int key);
    bool tabBarKey(int key);

    RibbonBar* m_bar;
    QPointer<QWidget> m_returnTo;
};

} // namespace ui
