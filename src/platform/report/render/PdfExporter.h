#pragma once

#include <QString>

namespace report {

class PreparedReport;
class ProgressListener;

// Writes prepared pages to a PDF file (fonts embedded). False when the
// listener cancelled (the file is removed); throws ReportError when the file
// cannot be written.
bool exportToPdf(const PreparedReport& prepared, const QString& path, ProgressListener* listener = nullptr,
                 const QString& title = {});

} // namespace report
