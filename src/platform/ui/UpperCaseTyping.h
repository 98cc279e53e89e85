#pragma once

class QLineEdit;

namespace ui {

// Keeps the edit's text in upper case as it is typed, the cursor where it
// was; turning it on upper-cases the text already there, false stops it.
void setUpperCaseTyping(QLineEdit* edit, bool upper);

} // namespace ui
