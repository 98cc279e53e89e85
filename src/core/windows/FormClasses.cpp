/*
 * Holds the table that maps class names to window constructors, and the pointer to the main
 * window; both last for the whole run. A class must be registered before CreateFormOfClass can
 * build it, and CreateRegisteredForm adds an error for a null result. DestroyForm announces the
 * end of a window before its deferred deletion.
 */
#include "core/windows/FormClasses.h"

#include "platform/stop/UserError.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <stdexcept>

namespace {

QHash<QString, TFormConstructor>& formClasses()
{
    // Built on the first call, so a registration made during static initialisation already finds
    // the table.
    static QHash<QString, TFormConstructor> classes;
    return classes;
}

} // namespace

void RegisterFormClass(const QString& ClassName, TFormConstructor Constructor)
{
    // Upper-cased keys make names case-insensitive. Registering a name again replaces its
    // constructor.
    formClasses().insert(ClassName.toUpper(), std::move(Constructor));
}

bool IsFormClassRegistered(const QString& ClassName)
{
    return formClasses().contains(ClassName.toUpper());
}

QStringList RegisteredFormClasses()
{
    // These are the upper-cased keys; the hash has no fixed order, hence the sort.
    QStringList names = formClasses().keys();
    names.sort();
    return names;
}

QWidget* CreateFormOfClass(const QString& ClassName, QWidget* Owner)
{
    const auto it = formClasses().constFind(ClassName.toUpper());
    if (it == formClasses().constEnd()) return nullptr;
    return (*it)(Owner);
}

QString FormClassNotRegisteredMessage(const QString& ClassName)
{
    return QStringLiteral("Pencere sınıfı kayıtlı değil: ") + ClassName;
}

QWidget* CreateRegisteredForm(const QString& ClassName, QWidget* Owner)
{
    QWidget* form = CreateFormOfClass(ClassName, Owner);
    if (!form) throw stop::UserError(FormClassNotRegisteredMessage(ClassName));
    return form;
}

QWidget* FindApplicationWindow(const QString& Name)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->objectName().compare(Name, Qt::CaseInsensitive) == 0) return window;
    }
    return nullptr;
}

int FormDestroyEventType()
{
    static const int type = QEvent::registerEventType();
    return type;
}

void DestroyForm(QWidget* Form)
{
    if (!Form) return;
    QEvent destroying(static_cast<QEvent::Type>(FormDestroyEventType()));
    // The event is handled at once, while the window still has its name and children. Clearing the
    // name afterwards keeps FindApplicationWindow from returning a window that only waits for
    // deletion.
    QCoreApplication::sendEvent(Form, &destroying);
    Form->hide();
    Form->setObjectName(QString());
    Form->deleteLater();
}

namespace {

QPointer<QWidget>& mainForm()
{
    // Turns null when the main window is deleted; ApplicationMainForm then falls back to the
    // active window, which may be null.
    static QPointer<QWidget> form;
    return form;
}

} // namespace

void SetApplicationMainForm(QWidget* Form)
{
    mainForm() = Form;
}

QWidget* ApplicationMainForm()
{
    return mainForm() ? mainForm().data() : QApplication::activeWindow();
}
