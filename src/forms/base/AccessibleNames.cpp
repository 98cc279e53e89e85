#include "forms/base/AccessibleNames.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QTabWidget>

namespace {

// What a screen reader announces now: the control's name, its own text or its label's.
bool isAnnounced(QWidget& Control)
{
    const QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&Control);
    // The cache can hold the entry of a widget freed at this address: not this control's.
    if (!node || node->object() != &Control) return !Control.accessibleName().trimmed().isEmpty();
    return !node->text(QAccessible::Name).trimmed().isEmpty();
}

// A control that stands for a part of the window rather than one value.
bool isWindowPart(const QWidget& Control)
{
    return qobject_cast<const QTabWidget*>(&Control) || qobject_cast<const QAbstractItemView*>(&Control);
}

} // namespace

void NameControlsForScreenReaders(QWidget* Window)
{
    const QString caption = Window->windowTitle();
    for (QWidget* control : Window->findChildren<QWidget*>()) {
        if (!(control->focusPolicy() & Qt::TabFocus) || isAnnounced(*control)) continue;
        if (!control->toolTip().isEmpty())
            control->setAccessibleName(control->toolTip());
        else if (isWindowPart(*control) && !caption.isEmpty())
            control->setAccessibleName(caption);
    }
}
