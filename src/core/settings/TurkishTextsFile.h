#pragma once

#include <QString>

// The localizer file of the stand-in windows' own texts ("DB\Turkce.ini"):
// section "[1055]", one key per text of the grid and scheduler tables and
// of Qt's standard dialog buttons.
QString TurkishTextsFilePath();
// Writes the file from the text tables when it is missing (a first start);
// an existing file stays as it is. Throws when it cannot be written.
void WriteTurkishTextsFileIfMissing();
// Loads the stand-ins' texts from a localizer file for a locale.
void LoadStandInTexts(const QString& Path, int Locale);
