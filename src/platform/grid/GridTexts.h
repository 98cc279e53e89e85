#pragma once

#include <QString>

class QDialogButtonBox;

namespace ui {
class TextTable;
}

namespace grid {

enum class GridText
{
#define GRID_TEXT(Id, ResourceName, English, Turkish) Id,
#include "platform/grid/GridTexts.def"
};

// The text as it stands now: the default or what a localizer set.
QString gridText(GridText id);
// Every text of the grid layer with its defaults (the shipped Turkish file
// lists them); a localizer file replaces them through it.
ui::TextTable& gridTexts();
// The OK and Cancel buttons of a grid dialog with the grid's texts.
void setDialogButtonTexts(QDialogButtonBox& buttons);

} // namespace grid
