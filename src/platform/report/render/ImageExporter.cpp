/*
 * Paints prepared pages into QImage objects and saves each as a PNG or JPEG file. exportToImages
 * settles the format first, then for each page goes through pageFileName, renderPageImage and
 * writePageImage, collecting the names written. That list is both the result and the record of
 * what to delete when the listener cancels.
 */
#include "platform/report/render/ImageExporter.h"

#include "platform/files/FileError.h"
#include "platform/files/SafeFileWriter.h"
#include "platform/report/ReportError.h"
#include "platform/report/engine/PreparedReport.h"
#include "platform/report/engine/Progress.h"
#include "platform/report/model/Units.h"
#include "platform/report/render/PageRenderer.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <cmath>

namespace report {

namespace {

// The page number goes before the extension: page 2 of several turns "a.b.png" into "a.b_2.png",
// since completeBaseName drops just the last suffix.
QString pageFileName(const QString& path, int page, int pageCount)
{
    if (pageCount == 1) return path;
    QFileInfo info(path);
    return info.dir().filePath(
        QStringLiteral("%1_%2.%3").arg(info.completeBaseName()).arg(page).arg(info.suffix()));
}

QByteArray imageFormat(const QString& path)
{
    QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png")) return "PNG";
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) return "JPEG";
    throw ReportError(QStringLiteral("Unknown image type: %1").arg(path));
}

} // namespace

QImage renderPageImage(const PreparedPage& page, double dpi)
{
    const double scale = dpi / kDesignDpi;
    // Rounding up keeps a partial last pixel: 793 report pixels at scale 1.5 are 1189.5, so the
    // image is 1190 wide.
    QImage image(static_cast<int>(std::ceil(page.sizePixels.width() * scale)),
                 static_cast<int>(std::ceil(page.sizePixels.height() * scale)), QImage::Format_RGB32);
    // An inch is 0.0254 m, so 96 dpi gives 3780 dots per metre. This must be set before painting,
    // because fonts are sized from the resolution of the painter's device.
    const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    PageRenderer::renderPage(painter, page);
    return image;
}

namespace {

void writePageImage(const QImage& image, const QString& path, const QByteArray& format)
{
    try {
        files::SafeFileWriter file(path);
        if (!image.save(&file.file(), format.constData()))
            throw ReportError(QStringLiteral("Image file cannot be written: %1").arg(path));
        // Reached only after a successful save; a failed one leaves by the throw above without
        // committing.
        file.commit();
    } catch (const files::FileError& e) {
        throw ReportError(e.message());
    }
}

} // namespace

QStringList exportToImages(const PreparedReport& prepared, const QString& path, double dpi,
                           ProgressListener* listener)
{
    // Checked before anything is painted, so an unsupported extension fails without creating a
    // file.
    const QByteArray format = imageFormat(path);
    if (prepared.isEmpty()) throw ReportError(QStringLiteral("The report has no pages to export"));
    const ProgressScope progress(listener, ProgressKind::Exporting);
    QStringList written;
    for (int i = 0; i < prepared.pageCount(); ++i) {
        if (listener && listener->cancelRequested()) {
            for (const QString& file : written)
                QFile::remove(file);
            written.clear();
            break;
        }
        QString file = pageFileName(path, i + 1, prepared.pageCount());
        writePageImage(renderPageImage(prepared.pages().at(i), dpi), file, format);
        written.append(file);
        if (listener) listener->progressChanged(ProgressKind::Exporting, i + 1, prepared.pageCount());
    }
    return written;
}

} // namespace report
