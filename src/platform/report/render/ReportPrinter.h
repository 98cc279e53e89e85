#pragma once

#include <QString>

class QPagedPaintDevice;
class QWidget;

namespace report {

class PreparedReport;
class ProgressListener;

// Prints prepared pages on a set-up printer (any paged device), on whole
// sheets. False when cancelled.
bool printPrepared(const PreparedReport& prepared, QPagedPaintDevice& printer,
                   ProgressListener* listener = nullptr);

// Prints on the named printer, or, when the name is empty, on the printer
// the print dialog chooses. False when the dialog or the listener cancelled;
// throws ReportError for a printer name that is not installed and when the
// print module cannot be used.
bool printPrepared(const PreparedReport& prepared, const QString& printerName, QWidget* parent = nullptr,
                   ProgressListener* listener = nullptr, const QString& documentName = {});

} // namespace report
