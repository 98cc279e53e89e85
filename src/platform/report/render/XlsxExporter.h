#pragma once

#include <QString>

namespace report {

class PreparedReport;
class ProgressListener;

// Writes the texts of all prepared pages on one worksheet laid out as a
// grid: pages stacked one below the other, a row for each distinct top and
// a column for each distinct left of a text. Texts stay texts; bold fonts
// stay bold; pictures and lines are left out. The file is written under
// xlsx::xlsxFileName(path); that name is returned. Empty when the listener
// cancelled (nothing is written); throws ReportError when the file cannot be
// written.
QString exportToXlsx(const PreparedReport& prepared, const QString& path,
                     ProgressListener* listener = nullptr);

} // namespace report
