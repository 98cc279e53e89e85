#pragma once

#include <QString>

class QPagedPaintDevice;
class QPainter;

namespace report {

class PreparedReport;
class ProgressListener;
enum class ProgressKind;

// Paints every page of a prepared report onto a paged device (PDF writer,
// printer) whose page size follows each page. False when the listener
// cancelled; throws ReportError when painting cannot start.
bool paintPages(const PreparedReport& prepared, QPagedPaintDevice& device, ProgressListener* listener,
                ProgressKind kind);

} // namespace report
