#pragma once

#include <QStringList>

// Clipboard text of spreadsheet rows: lines at CR LF or LF (a final line
// break adds no line), cells at tabs. A line ending with a tab loses its
// empty last cell; an empty cell between two tabs is a cell. Cells are kept whole.
QStringList SplitPasteLines(const QString& Text);
QStringList SplitPasteLine(const QString& Line);
