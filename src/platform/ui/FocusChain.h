#pragma once

class QTabWidget;
class QWidget;

namespace ui {

// Gives the focus to the next (previous) control in reading order that lies
// outside Container and takes Tab focus; false when there is none.
bool focusNextOutside(QWidget* Container, bool Next);

// Hides the tab bar of Pages, which then takes no Tab focus: the pages would
// pass Tab on to a hidden bar and keep it where it was.
void hideTabBar(QTabWidget* Pages);

} // namespace ui
