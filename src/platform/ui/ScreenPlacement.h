#pragma once

class QWidget;

namespace ui {

// Moves Window up and left as far as needed to lie on its screen's available
// area (its top left corner stays on the screen when it is larger).
void keepOnScreen(QWidget* Window);

} // namespace ui
