#pragma once

#include <QHash>
#include <QString>

namespace grid {

enum class GridText
{
#define GRID_TEXT(Id, ResourceName, Default) Id,
#include "platform/grid/GridTexts.def"
};

// The text as it stands now: the default or what a localizer set.
QString gridText(GridText id);
QString gridTextResourceName(GridText id);
// Replaces texts by resource name (a localizer file's entries); unknown
// names are ignored. Returns how many texts were replaced.
int setGridTexts(const QHash<QString, QString>& byResourceName);
// A localizer file: an INI file with one section per locale id ("[1055]")
// whose keys are resource names. Applies the locale's entries and returns
// how many texts were replaced (0 when the file or the section is missing).
int loadGridLocalizer(const QString& path, int locale);
// Back to the defaults.
void resetGridTexts();

} // namespace grid
