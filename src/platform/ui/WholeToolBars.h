#pragma once

class QWidget;

namespace ui {

// The buttons of Window's tool bars take Tab like any other button, and each
// bar is at least as wide as its items, so that none hides behind the bar's
// overflow button (the window grows with it).
void makeToolBarsWhole(QWidget* Window);

} // namespace ui
