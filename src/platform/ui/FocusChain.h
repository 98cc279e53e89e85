#pragma once

class QWidget;

namespace ui {

// Gives the focus to the next (previous) control in tab order that lies
// outside Container and takes Tab focus; false when there is none.
bool focusNextOutside(QWidget* Container, bool Next);

} // namespace ui
