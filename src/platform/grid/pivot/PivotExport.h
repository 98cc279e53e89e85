#pragma once

#include <QString>

namespace grid {

class PivotModel;

// Writes the pivot as the model shows it (open groups open, closed ones as
// their subtotal) to an XLSX file: the column labels in the first row, the
// row labels in the first column, the summaries as numbers. A requested
// ".xls" becomes ".xlsx". Returns the name written; throws GridExportError.
QString exportPivot(const PivotModel& model, const QString& path, const QString& title);

} // namespace grid
