#pragma once

#include <QString>

namespace xlsx {

// The file a requested workbook name is written to: every export writes
// XLSX, so ".xls" (any case) becomes ".xlsx" and a name without ".xlsx"
// gets it appended; the folder part stays as it is.
QString xlsxFileName(const QString& requested);

} // namespace xlsx
