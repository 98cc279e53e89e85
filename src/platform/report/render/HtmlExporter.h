#pragma once

#include <QString>

namespace report {

class PreparedReport;
class ProgressListener;

// Writes prepared pages as one UTF-8 HTML file: each page a fixed-size box,
// each text, picture (embedded PNG) and line absolutely placed in it. False
// when the listener cancelled (nothing is written); throws ReportError when
// the file cannot be written.
bool exportToHtml(const PreparedReport& prepared, const QString& path, ProgressListener* listener = nullptr,
                  const QString& title = {});

} // namespace report
