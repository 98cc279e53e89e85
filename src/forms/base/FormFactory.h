#pragma once

#include "core/windows/FormClasses.h"

#include <QString>
#include <memory>
#include <utility>

class QWidget;

// Creates every window of the program in two phases: the constructor builds
// the window's components, then its FormCreate runs (a base constructor cannot
// reach the derived window). The window is hidden; Owner is its parent
// (nullptr: owned by the application).
template <class T, class... Args> T* CreateForm(QWidget* Owner = nullptr, Args&&... args)
{
    std::unique_ptr<T> form(new T(Owner, std::forward<Args>(args)...));
    form->FormCreate();
    return form.release();
}

// Windows are freed with DestroyForm (core/windows/FormClasses.h).

// Registers window class T under ClassName, so that CreateFormOfClass makes it.
template <class T> void RegisterWindowClass(const QString& ClassName)
{
    RegisterFormClass(ClassName, [](QWidget* Owner) -> QWidget* { return CreateForm<T>(Owner); });
}
