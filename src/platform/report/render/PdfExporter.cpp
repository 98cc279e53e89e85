/*
 * Writes a PDF by handing a QPdfWriter on a SafeFileWriter's file to paintPages, and commits the
 * file only when all pages were painted.
 */
#include "platform/report/render/PdfExporter.h"

#include "platform/files/FileError.h"
#include "platform/files/SafeFileWriter.h"
#include "platform/report/ReportError.h"
#include "platform/report/engine/PreparedReport.h"
#include "platform/report/engine/Progress.h"
#include "platform/report/model/Units.h"
#include "platform/report/render/PageOutput.h"

#include <QFile>
#include <QPdfWriter>

namespace report {

bool exportToPdf(const PreparedReport& prepared, const QString& path, ProgressListener* listener,
                 const QString& title)
{
    if (prepared.isEmpty()) throw ReportError(QStringLiteral("The report has no pages to export"));
    try {
        files::SafeFileWriter file(path);
        bool done = false;
        {
            QPdfWriter writer(&file.file());
            // At the design resolution the scale computed in paintPages is 1, so one report pixel
            // is one device unit.
            writer.setResolution(static_cast<int>(kDesignDpi));
            writer.setCreator(QStringLiteral("Korvana"));
            if (!title.isEmpty()) writer.setTitle(title);
            done = paintPages(prepared, writer, listener, ProgressKind::Exporting);
        }
        // The writer is gone by now, as its block has ended, so nothing writes to the file during
        // commit. A cancelled run returns without committing.
        if (!done) return false;
        file.commit();
    } catch (const files::FileError& e) {
        throw ReportError(e.message());
    }
    return true;
}

} // namespace report
