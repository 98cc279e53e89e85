#pragma once

class QMenuBar;

namespace ui {

// Shows Bar only while it holds a visible item: an empty bar takes no room
// and no Alt press.
void hideWhileEmpty(QMenuBar* Bar);

} // namespace ui
