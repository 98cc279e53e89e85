#pragma once

#include <QString>

class QPushButton;
class QWidget;

namespace ui {

// A push button found by its object name; it never becomes the window's
// default button, so Return stays with the focused control.
QPushButton* namedButton(QWidget* parent, const QString& name, const QString& caption = QString());

} // namespace ui
