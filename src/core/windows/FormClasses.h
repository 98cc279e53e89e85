#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Window classes by name. Layers above core register how to create their
// windows at start-up, so that core (the form router, the wait window) can
// open them by class name without depending on them.
using TFormConstructor = std::function<QWidget*(QWidget* Owner)>;

void RegisterFormClass(const QString& ClassName, TFormConstructor Constructor);
bool IsFormClassRegistered(const QString& ClassName);
// The new window, created hidden with Owner as parent (nullptr: the
// application); nullptr when no such class is registered.
QWidget* CreateFormOfClass(const QString& ClassName, QWidget* Owner = nullptr);
// The error text of a class that no layer registered; it names the class.
QString FormClassNotRegisteredMessage(const QString& ClassName);
// CreateFormOfClass; an unregistered class is a std::runtime_error naming it.
QWidget* CreateRegisteredForm(const QString& ClassName, QWidget* Owner = nullptr);

// The top-level window named Name that the application owns, or nullptr.
QWidget* FindApplicationWindow(const QString& Name);

// The event a window gets right before DestroyForm frees it (its destroy handler runs then).
int FormDestroyEventType();
// Frees a window, the one way windows are freed: it gets the destroy event, is
// hidden and no longer found by name, and is deleted once control returns to
// the event loop. Nothing happens for a window that is already gone (null).
void DestroyForm(QWidget* Form);

// The program's main window (the first window the program block creates);
// until one is set, the active window.
void SetApplicationMainForm(QWidget* Form);
QWidget* ApplicationMainForm();
