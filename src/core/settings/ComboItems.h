#pragma once

#include <QString>

class QComboBox;

// Loads the combo's items from a text file of the "OPT" folder, one item per
// line. The file is the combo's object name + ".txt" when FileName is empty;
// ".txt" is added when the name lacks it. A file that only the executable's
// folder has is copied to "OPT" first; when there is none, the combo's
// current items are saved as the file.
void LoadComboItems(QComboBox* ComboBox, const QString& FileName = QString());
