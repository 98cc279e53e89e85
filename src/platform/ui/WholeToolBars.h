#pragma once

class QToolBar;
class QWidget;

namespace ui {

// The buttons of Window's tool bars take Tab like any other button.
void letToolBarButtonsTakeTab(QWidget* Window);

// Bar is at least as wide as its items, so that none hides behind its
// overflow button (its window grows with it).
void keepToolBarWhole(QToolBar* Bar);

// The items that do not fit Bar's width go on in further bars below it, row
// after row, so that none hides behind its overflow button and the window
// keeps its width. Bar must stand in its parent's box layout.
void wrapToolBar(QToolBar* Bar);

} // namespace ui
