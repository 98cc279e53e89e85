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
enum TComponentRole : unsigned {
    crNone = 0,
    crCaptionClick = 1 << 0, // its caption can be clicked for the caption editor
    crDateEdit = 1 << 1,     // a date editor the solar picker may cover
    crDataGrid = 1 << 2,     // a grid over a dataset: the rights pass sets its editing option
    crDataControl = 1 << 3,  // an editor that the rights pass enables when bound to a field
};

struct TComponentAdapter
{
    const char* Kind;
    bool (*Matches)(const QObject* Component);
    unsigned Roles;
    // Null where the kind has no caption or items.
    QString (*Caption)(const QObject* Component);
    void (*SetCaption)(QObject* Component, const QString& Caption);
    QStringList (*Items)(const QObject* Component);
    void (*SetItems)(QObject* Component, const QStringList& Items);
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
bool HasItems(const QObject* Component);
QStringList ComponentItems(const QObject* Component);
void SetComponentItems(QObject* Component, const QStringList& Items);

// The components a window owns, in creation order: its descendant widgets and
// actions, without those of other windows inside it. The list is taken once,
// so components created while a caller walks it are not visited.
QList<QObject*> FormComponents(const QWidget* Form);
void ForEachComponent(const QWidget* Form,
                      const std::function<void(QObject* Component, const TComponentAdapter& Adapter)>& Visit);
