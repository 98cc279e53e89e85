#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QObject;
class QWidget;

// What the framework's passes over a window (translation, the caption hook,
// the solar date swap, the rights pass) need of one kind of component. Each
// kind is described once here; the passes ask the adapter instead of testing
// widget classes themselves.
enum TComponentRole : unsigned
{
    crNone = 0,
    crCaptionClick = 1 << 0,     // its caption can be clicked for the caption editor
    crDateEdit = 1 << 1,         // a date editor the solar picker may cover
    crDataGrid = 1 << 2,         // a grid over a dataset: the rights pass sets its editing option
    crDataControl = 1 << 3,      // an editor that the rights pass enables when bound to a field
    crComposite = 1 << 4,        // its child widgets are its own parts, not components of the window
    crControlContainer = 1 << 5, // an item (of a bar) that shows another control
};

// How a kind's item list becomes one text: its items joined with ",", or the
// string list's delimited text (DelimitedText).
enum class TItemsStyle
{
    Joined,
    Delimited
};

struct TComponentAdapter
{
    const char* Kind;
    bool (*Matches)(const QObject* Component);
    unsigned Roles = crNone;
    // Null where the kind has no caption, items or buttons.
    QString (*Caption)(const QObject* Component) = nullptr;
    void (*SetCaption)(QObject* Component, const QString& Caption) = nullptr;
    QStringList (*Items)(const QObject* Component) = nullptr;
    // Writes the items element by element; items beyond the list keep their text.
    void (*SetItems)(QObject* Component, const QStringList& Items) = nullptr;
    TItemsStyle ItemsStyle = TItemsStyle::Joined;
    // The captions of an editor's buttons, by index.
    QStringList (*Buttons)(const QObject* Component) = nullptr;
    void (*SetButtons)(QObject* Component, const QStringList& Captions) = nullptr;
    // The control a container item shows.
    QWidget* (*Control)(const QObject* Component) = nullptr;
    // A grid's info text of its filter row (translated by the caption hook).
    QString (*FilterRowText)(const QObject* Component) = nullptr;
    void (*SetFilterRowText)(QObject* Component, const QString& Text) = nullptr;
    // A data grid's editing option (the rights pass).
    void (*SetEditing)(QObject* Component, bool Editing) = nullptr;
};

// The dynamic property that names the dataset field a data-bound editor shows.
inline constexpr const char* DataFieldProperty = "DataField";

// The adapter of Component's kind (the most specific one); never null.
const TComponentAdapter& ComponentAdapterFor(const QObject* Component);

bool HasComponentRole(const QObject* Component, TComponentRole Role);
// True when the editor is bound to a dataset field (DataFieldProperty set).
bool IsDataBound(const QObject* Component);
QString DataFieldOf(const QObject* Component);

bool HasCaption(const QObject* Component);
QString ComponentCaption(const QObject* Component);
void SetComponentCaption(QObject* Component, const QString& Caption);
// The hint (tool tip) of a widget or an action.
QString ComponentHint(const QObject* Component);
void SetComponentHint(QObject* Component, const QString& Hint);
// Empties the hint of the component and of its parts (a composite's buttons).
void ClearComponentHints(QObject* Component);
bool HasItems(const QObject* Component);
QStringList ComponentItems(const QObject* Component);
void SetComponentItems(QObject* Component, const QStringList& Items);
// The item list as one text, in the kind's style.
QString ComponentItemsText(const QObject* Component);
QStringList ComponentButtons(const QObject* Component);
void SetComponentButtons(QObject* Component, const QStringList& Captions);
// The control of a container item; null for other kinds.
QWidget* ContainerControl(const QObject* Component);
// A grid view's filter-row info text; empty and ignored for other kinds.
QString ComponentFilterRowText(const QObject* Component);
void SetComponentFilterRowText(QObject* Component, const QString& Text);
// Switches the cell editing of a data grid; other kinds are left alone.
void SetComponentEditing(QObject* Component, bool Editing);

// The component a widget of a window stands for: the outermost composite
// among its ancestors within the window (a composite's parts are not
// components), else the widget itself.
QObject* OwningComponent(QWidget* Widget);

// The components a window owns, in creation order: its descendant widgets and
// actions (a grid view followed by its columns), without those of other
// windows inside it and without the parts of composite editors. The list is taken once, so components created
// while a caller walks it are not visited.
QList<QObject*> FormComponents(const QWidget* Form);
void ForEachComponent(const QWidget* Form,
                      const std::function<void(QObject* Component, const TComponentAdapter& Adapter)>& Visit);
