/*
 * Reads and changes the captions, hints, items, buttons and editing of a window's widgets, actions
 * and grid columns without the caller knowing their classes. A constant table holds one row per
 * kind: a class test, role flags and function pointers. ComponentAdapterFor picks the first row
 * that matches, and the accessors call its pointer where one is set; hints go by class instead.
 * FormComponents walks down the object tree and stops below composites, while OwningComponent
 * climbs from an inner widget to its composite. Nothing is cached, so each call looks its object
 * up again.
 */
#include "forms/components/ComponentWalk.h"

#include "forms/components/DelimitedText.h"
#include "platform/grid/columns/GridColumns.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/ui/ButtonEdit.h"
#include "platform/ui/CheckGroup.h"
#include "platform/ui/ImageComboBox.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/SolarDatePicker.h"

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
#include <QWidgetAction>

namespace {

// Serves as a row's class test. It accepts subclasses too, which is why the order of the rows
// matters.
template <class T> bool is(const QObject* component)
{
    return qobject_cast<const T*>(component) != nullptr;
}

// Null when the object is of another class. The accessors below use the result unchecked, so they
// may be called just for objects that their row's Matches has accepted.
template <class T> T* as(QObject* component)
{
    return qobject_cast<T*>(component);
}

template <class T> const T* as(const QObject* component)
{
    return qobject_cast<const T*>(component);
}

QString actionText(const QObject* c)
{
    return as<QAction>(c)->text();
}
void setActionText(QObject* c, const QString& s)
{
    as<QAction>(c)->setText(s);
}
QString labelText(const QObject* c)
{
    return as<QLabel>(c)->text();
}
void setLabelText(QObject* c, const QString& s)
{
    as<QLabel>(c)->setText(s);
}
QString buttonText(const QObject* c)
{
    return as<QAbstractButton>(c)->text();
}
void setButtonText(QObject* c, const QString& s)
{
    as<QAbstractButton>(c)->setText(s);
}
QString groupTitle(const QObject* c)
{
    return as<QGroupBox>(c)->title();
}
void setGroupTitle(QObject* c, const QString& s)
{
    as<QGroupBox>(c)->setTitle(s);
}

// Item lists read as a list of texts and written back element by element
// through the widget's own item text accessors.
template <class T, int (T::*Count)() const, QString (T::*Text)(int) const>
QStringList itemsOf(const QObject* c)
{
    // Count and Text are template arguments, not parameters, so each instantiation is a plain
    // function whose address fits into an adapter row.
    const T* widget = as<T>(c);
    QStringList items;
    for (int i = 0; i < (widget->*Count)(); ++i)
        items << (widget->*Text)(i);
    return items;
}

template <class T, int (T::*Count)() const, void (T::*SetText)(int, const QString&)>
void setItemsOf(QObject* c, const QStringList& items)
{
    T* widget = as<T>(c);
    // Stops at the shorter of the two: with three items and two texts the third item keeps its
    // text, and surplus texts are ignored. Items are neither added nor removed.
    for (int i = 0; i < (widget->*Count)() && i < items.size(); ++i)
        (widget->*SetText)(i, items.at(i));
}

using ui::ButtonGroupBox;
// Written for the common base class, so the check group and radio group rows can share this pair.
constexpr auto groupItems = itemsOf<ButtonGroupBox, &ButtonGroupBox::count, &ButtonGroupBox::itemCaption>;
constexpr auto setGroupItems =
    setItemsOf<ButtonGroupBox, &ButtonGroupBox::count, &ButtonGroupBox::setItemCaption>;
constexpr auto comboItems = itemsOf<QComboBox, &QComboBox::count, &QComboBox::itemText>;
constexpr auto setComboItems = setItemsOf<QComboBox, &QComboBox::count, &QComboBox::setItemText>;
constexpr auto tabTexts = itemsOf<QTabWidget, &QTabWidget::count, &QTabWidget::tabText>;
constexpr auto setTabTexts = setItemsOf<QTabWidget, &QTabWidget::count, &QTabWidget::setTabText>;
using ui::ButtonEdit;
constexpr auto editButtons = itemsOf<ButtonEdit, &ButtonEdit::buttonCount, &ButtonEdit::buttonCaption>;
constexpr auto setEditButtons =
    setItemsOf<ButtonEdit, &ButtonEdit::buttonCount, &ButtonEdit::setButtonCaption>;

// QListWidget keeps its texts in item objects and has no text accessor by index, so the template
// above does not fit it.
QStringList listItems(const QObject* c)
{
    const auto* list = as<QListWidget>(c);
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// Follows the rule of setItemsOf: texts beyond the last item are ignored, items beyond the last
// text stay as they are.
void setListItems(QObject* c, const QStringList& items)
{
    auto* list = as<QListWidget>(c);
    for (int i = 0; i < list->count() && i < items.size(); ++i)
        list->item(i)->setText(items.at(i));
}

QWidget* containerControl(const QObject* c)
{
    // Null when the action has no default widget.
    return as<QWidgetAction>(c)->defaultWidget();
}

using grid::GridColumn;
using grid::GridTableView;

// A banded view's band captions, band by band.
QStringList bandCaptions(const QObject* c)
{
    return as<GridTableView>(c)->bandCaptions();
}
void setBandCaptions(QObject* c, const QStringList& items)
{
    // The view takes its captions as one list, so the present ones are read, overwritten by index
    // and set as a whole. This keeps the number of captions even when items is shorter or longer.
    QStringList captions = as<GridTableView>(c)->bandCaptions();
    for (int i = 0; i < captions.size() && i < items.size(); ++i)
        captions[i] = items.at(i);
    as<GridTableView>(c)->setBandCaptions(captions);
}
QString filterRowText(const QObject* c)
{
    return as<GridTableView>(c)->filterRowInfoText();
}
void setFilterRowText(QObject* c, const QString& s)
{
    as<GridTableView>(c)->setFilterRowInfoText(s);
}
void setViewEditing(QObject* c, bool on)
{
    as<GridTableView>(c)->setEditing(on);
}
void setTableEditing(QObject* c, bool on)
{
    // Editing starts by double click, the edit key or typing when on; when off the user has no way
    // to start it, though code still can. The setting is replaced as a whole, so other triggers
    // set earlier are lost.
    as<QAbstractItemView>(c)->setEditTriggers(on ? QAbstractItemView::DoubleClicked |
                                                       QAbstractItemView::EditKeyPressed |
                                                       QAbstractItemView::AnyKeyPressed
                                                 : QAbstractItemView::NoEditTriggers);
}

QString columnCaption(const QObject* c)
{
    return as<GridColumn>(c)->caption();
}
void setColumnCaption(QObject* c, const QString& s)
{
    as<GridColumn>(c)->setCaption(s);
}
QStringList columnButtons(const QObject* c)
{
    const grid::EditorSettings& e = as<GridColumn>(c)->editor();
    // Buttons are reported just for a button edit column; with another editor kind the list is
    // empty, whatever the settings hold.
    return e.kind == grid::EditorKind::ButtonEdit ? e.buttons : QStringList();
}
void setColumnButtons(QObject* c, const QStringList& captions)
{
    auto* column = as<GridColumn>(c);
    // A copy of the settings is changed and handed back through setEditor, so the column learns of
    // the new captions; the other settings go back unchanged.
    grid::EditorSettings e = column->editor();
    for (int i = 0; i < e.buttons.size() && i < captions.size(); ++i)
        e.buttons[i] = captions.at(i);
    column->setEditor(e);
}

// The test of the last row, which makes the table cover any object.
bool anyObject(const QObject*)
{
    return true;
}

// Most specific kinds first; the last row matches everything.
const TComponentAdapter adapters[] = {
    // Pickers are placed by the window itself and cover no other editor; one
    // that stands for a data-bound edit is bound to its field as well.
    {.Kind = "solar date picker", .Matches = is<ui::SolarDatePicker>, .Roles = crDataControl},
    {.Kind = "bar container item",
     .Matches = is<QWidgetAction>,
     .Roles = crControlContainer,
     .Caption = actionText,
     .SetCaption = setActionText,
     .Control = containerControl},
    {.Kind = "action", .Matches = is<QAction>, .Caption = actionText, .SetCaption = setActionText},
    {.Kind = "label",
     .Matches = is<QLabel>,
     .Roles = crCaptionClick,
     .Caption = labelText,
     .SetCaption = setLabelText},
    {.Kind = "check group",
     .Matches = is<ui::CheckGroup>,
     .Roles = crCaptionClick | crComposite | crDataControl,
     .Caption = groupTitle,
     .SetCaption = setGroupTitle,
     .Items = groupItems,
     .SetItems = setGroupItems},
    {.Kind = "radio group",
     .Matches = is<ui::RadioGroup>,
     .Roles = crComposite | crDataControl,
     .Caption = groupTitle,
     .SetCaption = setGroupTitle,
     .Items = groupItems,
     .SetItems = setGroupItems},
    {.Kind = "button",
     .Matches = is<QAbstractButton>,
     .Roles = crCaptionClick | crDataControl,
     .Caption = buttonText,
     .SetCaption = setButtonText},
    {.Kind = "group box",
     .Matches = is<QGroupBox>,
     .Roles = crCaptionClick,
     .Caption = groupTitle,
     .SetCaption = setGroupTitle},
    {.Kind = "image combo box",
     .Matches = is<ui::ImageComboBox>,
     .Roles = crDataControl,
     .Items = comboItems,
     .SetItems = setComboItems},
    {.Kind = "combo box",
     .Matches = is<QComboBox>,
     .Roles = crDataControl,
     .Items = comboItems,
     .SetItems = setComboItems,
     .ItemsStyle = TItemsStyle::Delimited},
    {.Kind = "button edit",
     .Matches = is<ui::ButtonEdit>,
     .Roles = crComposite | crDataControl,
     .Buttons = editButtons,
     .SetButtons = setEditButtons},
    {.Kind = "list",
     .Matches = is<QListWidget>,
     .Roles = crDataControl,
     .Items = listItems,
     .SetItems = setListItems},
    {.Kind = "tabs",
     .Matches = is<QTabWidget>,
     .Items = tabTexts,
     .SetItems = setTabTexts,
     .ItemsStyle = TItemsStyle::Delimited},
    {.Kind = "grid view",
     .Matches = is<GridTableView>,
     .Roles = crDataGrid | crComposite,
     .Items = bandCaptions,
     .SetItems = setBandCaptions,
     .FilterRowText = filterRowText,
     .SetFilterRowText = setFilterRowText,
     .SetEditing = setViewEditing},
    {.Kind = "grid column",
     .Matches = is<GridColumn>,
     .Caption = columnCaption,
     .SetCaption = setColumnCaption,
     .Buttons = columnButtons,
     .SetButtons = setColumnButtons},
    {.Kind = "grid", .Matches = is<QTableView>, .Roles = crDataGrid, .SetEditing = setTableEditing},
    {.Kind = "date edit", .Matches = is<QDateEdit>, .Roles = crDateEdit | crDataControl},
    {.Kind = "widget", .Matches = is<QWidget>, .Roles = crDataControl},
    {.Kind = "component", .Matches = anyObject},
};

// Appends parents before their children and siblings in the order of the object tree. The parent
// given at the start is not listed itself.
void collectComponents(const QObject* parent, QList<QObject*>& components)
{
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && widget->isWindow()) continue; // another window's components are its own
        // Other objects, such as layouts, are not listed, but the walk still goes through them to
        // the children they may have.
        if (widget || qobject_cast<QAction*>(child)) components << child;
        // Columns are fetched from the view itself and follow it in the list, since the walk does
        // not descend into a composite such as the grid view.
        if (auto* view = qobject_cast<GridTableView*>(child))
            for (GridColumn* column : view->columns().all())
                components << column;
        // The inner widgets of a composite are parts of it, not components of the form, so the
        // walk ends there.
        if (!HasComponentRole(child, crComposite)) collectComponents(child, components);
    }
}

} // namespace

// The first match wins, so a row for a subclass must stand above the row of its base. A
// QWidgetAction is also a QAction, for example, and becomes a "bar container item" because that
// row comes before "action". A null Component fails the class casts and gets the last row.
const TComponentAdapter& ComponentAdapterFor(const QObject* Component)
{
    for (const TComponentAdapter& adapter : adapters) {
        if (adapter.Matches(Component)) return adapter;
    }
    // The row that anyObject accepts, so the result is a valid reference in any case.
    return adapters[std::size(adapters) - 1];
}

// Role should be a single flag. A mask of several would succeed on one common bit and would skip
// the binding test, which compares with crDataControl exactly.
bool HasComponentRole(const QObject* Component, TComponentRole Role)
{
    // The table gives the roles of a kind, while binding differs from object to object. A plain
    // line edit falls under "widget", which carries crDataControl, yet counts as a data control
    // just when its field property is filled.
    const unsigned roles = ComponentAdapterFor(Component).Roles;
    if (!(roles & Role)) return false;
    // Only editors bound to a field are data controls.
    return Role != crDataControl || IsDataBound(Component);
}

bool IsDataBound(const QObject* Component)
{
    return !DataFieldOf(Component).isEmpty();
}

QString DataFieldOf(const QObject* Component)
{
    // An object without the property yields an invalid variant and so an empty string, which
    // IsDataBound reads as not bound.
    return Component->property(DataFieldProperty).toString();
}

bool HasCaption(const QObject* Component)
{
    // Asks whether the kind can have a caption, not whether there is text: a label with an empty
    // text still counts.
    return ComponentAdapterFor(Component).Caption != nullptr;
}

QString ComponentCaption(const QObject* Component)
{
    const TComponentAdapter& adapter = ComponentAdapterFor(Component);
    return adapter.Caption ? adapter.Caption(Component) : QString();
}

void SetComponentCaption(QObject* Component, const QString& Caption)
{
    const TComponentAdapter& adapter = ComponentAdapterFor(Component);
    // Kinds without a setter are left alone, so callers may pass any component without asking
    // HasCaption first.
    if (adapter.SetCaption) adapter.SetCaption(Component, Caption);
}

QString ComponentHint(const QObject* Component)
{
    // QAction and QWidget share no base with a tool tip, so each is tried in turn; grid columns
    // and other objects have no hint. An action with no tool tip of its own returns one made from
    // its text.
    if (const auto* action = qobject_cast<const QAction*>(Component)) return action->toolTip();
    if (const auto* widget = qobject_cast<const QWidget*>(Component)) return widget->toolTip();
    return {};
}

void SetComponentHint(QObject* Component, const QString& Hint)
{
    if (auto* action = qobject_cast<QAction*>(Component))
        action->setToolTip(Hint);
    else if (auto* widget = qobject_cast<QWidget*>(Component))
        widget->setToolTip(Hint);
}

void ClearComponentHints(QObject* Component)
{
    SetComponentHint(Component, QString());
    if (!HasComponentRole(Component, crComposite)) return;
    // FormComponents does not list the parts of a composite, so a caller clearing hints component
    // by component would miss them. The search covers parts at any depth.
    const QList<QWidget*> parts = Component->findChildren<QWidget*>();
    for (QWidget* part : parts)
        part->setToolTip(QString());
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
    // As the setters in the table work by index, this renames existing items and cannot change
    // their number.
    if (adapter.SetItems) adapter.SetItems(Component, Items);
}

QString ComponentItemsText(const QObject* Component)
{
    const TComponentAdapter& adapter = ComponentAdapterFor(Component);
    const QStringList items = ComponentItems(Component);
    // Combo boxes and tabs go through DelimitedText. The other kinds are joined by bare commas, so
    // the items "A,B" and "C" read "A,B,C" and cannot be told apart from three items.
    return adapter.ItemsStyle == TItemsStyle::Delimited ? DelimitedText(items) : items.join(u',');
}

QStringList ComponentButtons(const QObject* Component)
{
    const TComponentAdapter& adapter = ComponentAdapterFor(Component);
    return adapter.Buttons ? adapter.Buttons(Component) : QStringList();
}

void SetComponentButtons(QObject* Component, const QStringList& Captions)
{
    const TComponentAdapter& adapter = ComponentAdapterFor(Component);
    if (adapter.SetButtons) adapter.SetButtons(Component, Captions);
}

QWidget* ContainerControl(const QObject* Component)
{
    const TComponentAdapter& adapter = ComponentAdapterFor(Component);
    // Null both for kinds that hold no control and for a container action with no widget set.
    return adapter.Control ? adapter.Control(Component) : nullptr;
}

QString ComponentFilterRowText(const QObject* Component)
{
    const TComponentAdapter& adapter = ComponentAdapterFor(Component);
    return adapter.FilterRowText ? adapter.FilterRowText(Component) : QString();
}

void SetComponentFilterRowText(QObject* Component, const QString& Text)
{
    const TComponentAdapter& adapter = ComponentAdapterFor(Component);
    if (adapter.SetFilterRowText) adapter.SetFilterRowText(Component, Text);
}

void SetComponentEditing(QObject* Component, bool Editing)
{
    const TComponentAdapter& adapter = ComponentAdapterFor(Component);
    // The two grid kinds have this setter; for other components the call does nothing.
    if (adapter.SetEditing) adapter.SetEditing(Component, Editing);
}

QObject* OwningComponent(QWidget* Widget)
{
    // The answer when no composite is found on the way up: the widget itself, or null for a null
    // Widget.
    QWidget* component = Widget;
    for (QWidget* ancestor = Widget; ancestor && !ancestor->isWindow(); ancestor = ancestor->parentWidget()) {
        // The climb goes on after a hit, so the outermost composite wins: for an editor's button
        // inside a grid view the result is the grid view. The window itself is not examined, as
        // the loop stops there.
        if (HasComponentRole(ancestor, crComposite)) component = ancestor;
    }
    return component;
}

QList<QObject*> FormComponents(const QWidget* Form)
{
    QList<QObject*> components;
    // Form must not be null, as its children are read at once.
    collectComponents(Form, components);
    return components;
}

void ForEachComponent(const QWidget* Form,
                      const std::function<void(QObject* Component, const TComponentAdapter& Adapter)>& Visit)
{
    // The list is complete before the first visit, so Visit may add or move widgets without
    // disturbing the loop; new ones are not visited. It must not delete a component still to come,
    // because the list holds plain pointers.
    const QList<QObject*> components = FormComponents(Form);
    for (QObject* component : components)
        Visit(component, ComponentAdapterFor(component));
}
