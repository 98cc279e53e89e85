#pragma once

#include <QHash>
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
QString gridTextResourceName(GridText id);
// Every text of the grid layer with its defaults (the shipped Turkish file lists them).
ui::TextTable& gridTexts();
// Replaces texts by resource name (a localizer file's entries); unknown
// names are ignored. Returns how many texts were replaced.
int setGridTexts(const QHash<QString, QString>& byResourceName);
// A localizer file (see ui::TextTable::load): applies the locale's entries
// and returns how many texts were replaced.
int loadGridLocalizer(const QString& path, int locale);
// Back to the defaults.
void resetGridTexts();
// The OK and Cancel buttons of a grid dialog with the grid's texts.
void setDialogButtonTexts(QDialogButtonBox& buttons);

} // namespace grid
