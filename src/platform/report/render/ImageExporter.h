#pragma once

#include <QImage>
#include <QStringList>

namespace report {

class PreparedReport;
class ProgressListener;
struct PreparedPage;

// A page painted on a white image at dpi dots per inch.
QImage renderPageImage(const PreparedPage& page, double dpi = 96);

// Writes every page as an image file; the format follows the extension of
// path (.png, .jpg/.jpeg). One page goes to path itself, several to
// "<name>_<n>.<ext>". Returns the files written (empty when cancelled);
// throws ReportError when a file cannot be written.
QStringList exportToImages(const PreparedReport& prepared, const QString& path, double dpi = 96,
                           ProgressListener* listener = nullptr);

} // namespace report
