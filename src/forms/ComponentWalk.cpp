/*
 * Lets callers read and change captions, hints and item texts of a window's components without
 * knowing their widget classes. A table of adapters pairs a type test with role flags and function
 * pointers, and ComponentAdapterFor picks the first row whose test accepts the component. The
 * caption and item functions go through that row and do nothing, or return an empty value, where
 * its pointer is null. FormComponents gathers a window's components recursively, and
 * ForEachComponent hands each one to a callback together with its adapter.
 */
#include "forms/ComponentWalk.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QWidget>

namespace {

template <class T>
bool is(const QObject* component)
{
    return qobject_cast<const T*>(component) != nullptr;
}

template <class T>
T* as(QObject* component)
{
    return qobject_cast<T*>(component);
}

template <class T>
const T* as(const QObject* component)
{
    return qobject_cast<const T*>(component);
}

// These accessors use the cast result unchecked, because an adapter's functions are called only
// for a component that the same row's Matches has accepted.
QString actionText(const QObject* c) { return as<QAction>(c)->text(); }
void setActionText(QObject* c, const QString& s) { as<QAction>(c)->setText(s); }
QString labelText(const QObject* c) { return as<QLabel>(c)->text(); }
void setLabelText(QObject* c, const QString& s) { as<QLabel>(c)->setText(s); }
QString buttonText(const QObject* c) { return as<QAbstractButton>(c)->text(); }
void setButtonText(QObject* c, const QString& s) { as<QAbstractButton>(c)->setText(s); }
QString groupTitle(const QObject* c) { return as<QGroupBox>(c)->title(); }
void setGroupTitle(QObject* c, const QString& s) { as<QGroupBox>(c)->setTitle(s); }

QStringList comboItems(const QObject* c)
{
    const auto* combo = as<QComboBox>(c);
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// Rewrites texts in place and stops at the shorter of the two lists. With three entries and two
// new texts, entries 0 and 1 change and entry 2 stays; surplus texts are ignored, so the number of
// entries and the selected index are kept.
void setComboItems(QObject* c, const QStringList& items)
{
    auto* combo = as<QComboBox>(c);
    for (int i = 0; i < combo->count() && i < items.size(); ++i)
        combo->setItemText(i, items.at(i));
}

QStringList listItems(const QObject* c)
{
    const auto* list = as<QListWidget>(c);
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// Same rule as setComboItems: existing rows get new texts, and no row is added or removed.
void setListItems(QObject* c, const QStringList& items)
{
    auto* list = as<QListWidget>(c);
    for (int i = 0; i < list->count() && i < items.size(); ++i)
        list->item(i)->setText(items.at(i));
}

QStringList tabTexts(const QObject* c)
{
    const auto* tabs = as<QTabWidget>(c);
    QStringList items;
    for (int i = 0; i < tabs->count(); ++i)
        items << tabs->tabText(i);
    return items;
}

void setTabTexts(QObject* c, const QStringList& items)
{
    auto* tabs = as<QTabWidget>(c);
    for (int i = 0; i < tabs->count() && i < items.size(); ++i)
        tabs->setTabText(i, items.at(i));
}

// Accepts a null pointer too, so the last table row also answers for a null component, with no
// roles, caption or items.
bool anyObject(const QObject*) { return true; }

// Most specific kinds first; the last row matches everything.
const TComponentAdapter adapters[] = {
    {"action", is<QAction>, crNone, actionText, setActionText, nullptr, nullptr},
    {"label", is<QLabel>, crCaptionClick, labelText, setLabelText, nullptr, nullptr},
    {"button", is<QAbstractButton>, crCaptionClick | crDataControl, buttonText, setButtonText, nullptr, nullptr},
    {"group box", is<QGroupBox>, crCaptionClick, groupTitle, setGroupTitle, nullptr, nullptr},
    {"combo box", is<QComboBox>, crDataControl, nullptr, nullptr, comboItems, setComboItems},
    {"list", is<QListWidget>, crDataControl, nullptr, nullptr, listItems, setListItems},
    {"tabs", is<QTabWidget>, crNone, nullptr, nullptr, tabTexts, setTabTexts},
    {"grid", is<QTableView>, crDataGrid, nullptr, nullptr, nullptr, nullptr},
    {"date edit", is<QDateEdit>, crDateEdit | crDataControl, nullptr, nullptr, nullptr, nullptr},
    {"widget", is<QWidget>, crDataControl, nullptr, nullptr, nullptr, nullptr},
    {"component", anyObject, crNone, nullptr, nullptr, nullptr, nullptr},
};

// Adds a parent before its own descendants. Objects that are neither widgets nor actions, such as
// layouts, are not listed, but the walk still goes through them to reach what they own.
void collectComponents(const QObject* parent, QList<QObject*>& components)
{
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // The skip comes before the recursion, so the whole subtree of a nested window is left
        // out, not just the window itself.
        if (widget && widget->isWindow())
            continue; // another window's components are its own
        if (widget || qobject_cast<QAction*>(child))
            components << child;
        collectComponents(child, components);
    }
}

} // namespace

const TComponentAdapter& ComponentAdapterFor(const QObject* Component)
{
    // Order decides here: a check box passes both the button and the widget test, and gets the
    // button row because that one stands earlier. A new kind must be placed above the base class
    // it derives from.
    for (const TComponentAdapter& adapter : adapters) {
        if (adapter.Matches(Component))
            return adapter;
    }
    // Not reached while the last row accepts every object; it keeps the returned reference valid
    // in any case.
    return adapters[std::size(adapters) - 1];
}

// A check box without a data field has crCaptionClick but not crDataControl, although its row
// carries both flags. Asking for crNone gives false.
bool HasComponentRole(const QObject* Component, TComponentRole Role)
{
    const unsigned roles = ComponentAdapterFor(Component).Roles;
    if (!(roles & Role))
        return false;
    // Only editors bound to a field are data controls.
    return Role != crDataControl || IsDataBound(Component);
}

bool IsDataBound(const QObject* Component)
{
    return !DataFieldOf(Component).isEmpty();
}

QString DataFieldOf(const QObject* Component)
{
    // An unset property yields an invalid variant, which becomes an empty string, and IsDataBound
    // reads that as not bound.
    return Component->property(DataFieldProperty).toString();
}

bool HasCaption(const QObject* Component)
{
    return ComponentAdapterFor(Component).Caption != nullptr;
}

QString ComponentCaption(const QObject* Component)
{
    const TComponentAdapter& adapter = ComponentAdapterFor(Component);
    return adapter.Caption ? adapter.Caption(Component) : QString();
}

void SetComponentCaption(QObject* Component, const QString& Caption)
{
    // A kind without a caption, such as a grid, is left as it is.
    const TComponentAdapter& adapter = ComponentAdapterFor(Component);
    if (adapter.SetCaption)
        adapter.SetCaption(Component, Caption);
}

QString ComponentHint(const QObject* Component)
{
    // Hints bypass the adapter table because Qt gives every widget a tool tip, whatever its kind;
    // actions need their own branch since they are not widgets.
    if (const auto* action = qobject_cast<const QAction*>(Component))
        return action->toolTip();
    if (const auto* widget = qobject_cast<const QWidget*>(Component))
        return widget->toolTip();
    return {};
}

void SetComponentHint(QObject* Component, const QString& Hint)
{
    if (auto* action = qobject_cast<QAction*>(Component))
        action->setToolTip(Hint);
    else if (auto* widget = qobject_cast<QWidget*>(Component))
        widget->setToolTip(Hint);
}

bool HasItems(const QObject* Component)
{
    return ComponentAdapterFor(Component).Items != nullptr;
}

QStringList ComponentItems(const QObject* Component)
{
    const TComponentAdapter& adapter = ComponentAdapterFor(Component);
    return adapter.Items ? adapter.Items(Component) : QStringList();
}

void SetComponentItems(QObject* Component, const QStringList& Items)
{
    const TComponentAdapter& adapter = ComponentAdapterFor(Component);
    if (adapter.SetItems)
        adapter.SetItems(Component, Items);
}

QList<QObject*> FormComponents(const QWidget* Form)
{
    QList<QObject*> components;
    collectComponents(Form, components);
    return components;
}

void ForEachComponent(const QWidget* Form,
                      const std::function<void(QObject* Component, const TComponentAdapter& Adapter)>& Visit)
{
    // The list holds plain pointers, so Visit must not destroy a component that is still to come.
    const QList<QObject*> components = FormComponents(Form);
    for (QObject* component : components)
        Visit(component, ComponentAdapterFor(component));
}
