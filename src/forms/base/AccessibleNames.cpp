#include "forms/base/AccessibleNames.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QComboBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>

namespace {

// What a screen reader announces now: the control's name, its own text or its label's.
QString announcedName(QWidget& Control)
{
    const QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&Control);
    // The cache can hold the entry of a widget freed at this address: not this control's.
    if (!node || node->object() != &Control) return Control.accessibleName().trimmed();
    return node->text(QAccessible::Name).trimmed();
}

// A control that stands for a part of the window rather than one value:
// page controls, tab bars, lists, memos and scroll boxes.
bool isWindowPart(const QWidget& Control)
{
    return qobject_cast<const QTabWidget*>(&Control) || qobject_cast<const QTabBar*>(&Control) ||
           qobject_cast<const QAbstractScrollArea*>(&Control);
}

// The control Control is an inner part of: the combo box or spin box of a
// text editor, the list, memo or chart of a viewport.
QWidget* innerPartOwner(const QWidget& Control)
{
    QWidget* parent = Control.parentWidget();
    if (qobject_cast<QComboBox*>(parent) || qobject_cast<QAbstractSpinBox*>(parent)) return parent;
    auto* area = qobject_cast<QAbstractScrollArea*>(parent);
    return area && area->viewport() == &Control ? area : nullptr;
}

// The tab's text when Control is a page of a page control.
QString pageCaption(const QWidget& Control)
{
    const auto* stack = qobject_cast<const QStackedWidget*>(Control.parentWidget());
    const auto* pages = stack ? qobject_cast<const QTabWidget*>(stack->parentWidget()) : nullptr;
    const int index = pages ? pages->indexOf(const_cast<QWidget*>(&Control)) : -1;
    return index < 0 ? QString() : QString(pages->tabText(index)).remove(QLatin1Char('&'));
}

// How far a label may stand from the control it names: left of it on its
// row, or just above it.
constexpr int LabelReachLeft = 200;
constexpr int LabelReachAbove = 30;

// The text of the label the eye reads as the caption of Control: the nearest
// one of its panel left of it on its row, else the nearest just above it.
QString labelBeside(const QWidget& Control)
{
    const QWidget* panel = Control.parentWidget();
    if (!panel) return {};
    const QRect control = Control.geometry();
    const QLabel* best = nullptr;
    int bestDistance = 0;
    for (const QLabel* label : panel->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (label->isHidden() || label->text().trimmed().isEmpty() || label->buddy()) continue;
        const QRect box = label->geometry();
        int distance = -1;
        if (qAbs(box.center().y() - control.center().y()) <= control.height() / 2 &&
            box.right() <= control.left() + 2 && control.left() - box.right() <= LabelReachLeft)
            distance = control.left() - box.right();
        else if (box.bottom() <= control.top() + 2 && control.top() - box.bottom() <= LabelReachAbove &&
                 box.left() < control.right() && box.right() > control.left())
            distance = LabelReachLeft + control.top() - box.bottom();
        if (distance >= 0 && (!best || distance < bestDistance)) {
            best = label;
            bestDistance = distance;
        }
    }
    return best ? QString(best->text()).remove(QLatin1Char('&')).remove(QLatin1Char(':')).trimmed()
                : QString();
}

QString nameFor(QWidget& Control, const QString& Caption)
{
    if (!Control.toolTip().isEmpty()) return Control.toolTip();
    if (QWidget* owner = innerPartOwner(Control)) return announcedName(*owner);
    if (const QString page = pageCaption(Control); !page.isEmpty()) return page;
    if (const QString label = labelBeside(Control); !label.isEmpty()) return label;
    return isWindowPart(Control) ? Caption : QString();
}

} // namespace

void NameControlsForScreenReaders(QWidget* Window)
{
    const QString caption = Window->windowTitle();
    // Parents come before their children: an editor's box is named first.
    for (QWidget* control : Window->findChildren<QWidget*>()) {
        if (!(control->focusPolicy() & Qt::TabFocus) || !announcedName(*control).isEmpty()) continue;
        const QString name = nameFor(*control, caption);
        if (!name.isEmpty()) control->setAccessibleName(name);
    }
}
