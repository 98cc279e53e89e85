#include "forms/base/AccessibleNames.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>

namespace {

bool hasBuddyLabel(const QWidget& Control)
{
    const QWidget* parent = Control.parentWidget();
    if (!parent) return false;
    for (const QLabel* label : parent->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (label->buddy() == &Control && !label->text().isEmpty()) return true;
    return false;
}

// A control that stands for a part of the window rather than one value.
bool isWindowPart(const QWidget& Control)
{
    return qobject_cast<const QTabWidget*>(&Control) || qobject_cast<const QTabBar*>(&Control) ||
           qobject_cast<const QAbstractItemView*>(&Control);
}

} // namespace

void NameControlsForScreenReaders(QWidget* Window)
{
    const QString caption = Window->windowTitle();
    for (QWidget* control : Window->findChildren<QWidget*>()) {
        if (!(control->focusPolicy() & Qt::TabFocus) || !control->accessibleName().isEmpty()) continue;
        if (hasBuddyLabel(*control)) continue;
        if (!control->toolTip().isEmpty())
            control->setAccessibleName(control->toolTip());
        else if (isWindowPart(*control) && !caption.isEmpty())
            control->setAccessibleName(caption);
    }
}
