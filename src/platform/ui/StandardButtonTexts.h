#pragma once

#include <QDialogButtonBox>
#include <span>

namespace ui {

class TextTable;

// The texts of Qt's standard dialog buttons, replaceable by a localizer file
// like every stand-in text (see StandardButtonTexts.def).
TextTable& standardButtonTexts();
// The standard buttons in the table's order.
std::span<const QDialogButtonBox::StandardButton> standardButtons();
// Lets Qt's standard buttons show the table's texts: installs (once per
// application) a translator that answers Qt's own button texts with them.
// A text still at its English default is left to Qt. While the table is
// localized, Qt's other own texts come from Qt's Turkish catalogue (qtbase_tr).
void translateStandardButtons();

} // namespace ui
