#pragma once

namespace ui {

// Installs the program's accessible interface of combo boxes: a combo is
// announced by its accessible name or its label's text and its value by the
// chosen item (Qt on Linux names a combo without an editor by its value).
// Once per process; the application object installs it.
void installAccessibleComboBoxes();

} // namespace ui
