/*
 * Paints prepared pages onto a QPagedPaintDevice, the shared path for PDF output and printing. One
 * painter stays open over the whole run, while page layout and scale are set anew for each page.
 */
#include "platform/report/render/PageOutput.h"

#include "platform/report/ReportError.h"
#include "platform/report/engine/PreparedReport.h"
#include "platform/report/engine/Progress.h"
#include "platform/report/model/Units.h"
#include "platform/report/render/PageRenderer.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

namespace report {

namespace {

// ExactMatch stops QPageSize from replacing the size with a nearby standard one. Portrait leaves
// width and height unswapped, so a 297 x 210 mm page stays wide.
void setPageLayout(QPagedPaintDevice& device, const PreparedPage& page)
{
    // The page size is given as printed, so the orientation is already in it.
    QPageSize size(page.sizeMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    device.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
}

} // namespace

bool paintPages(const PreparedReport& prepared, QPagedPaintDevice& device, ProgressListener* listener,
                ProgressKind kind)
{
    // An empty report counts as success and leaves the device unopened; callers that want an error
    // check for it first.
    if (prepared.isEmpty()) return true;
    const ProgressScope progress(listener, kind);
    // The first page's layout has to be in place before begin, which starts that page.
    setPageLayout(device, prepared.pages().first());
    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError(QStringLiteral("The output cannot be opened for painting"));
    const double scale = device.logicalDpiX() / kDesignDpi;
    for (int i = 0; i < prepared.pageCount(); ++i) {
        if (listener && listener->cancelRequested()) {
            painter.end();
            return false;
        }
        if (i > 0) {
            // The layout applies to the page that newPage starts, so it must be set first.
            setPageLayout(device, prepared.pages().at(i));
            device.newPage();
        }
        // The transform outlives newPage. Without the reset the scales would multiply: a factor of
        // 2 would become 4 on the second page.
        painter.resetTransform();
        painter.scale(scale, scale);
        PageRenderer::renderPage(painter, prepared.pages().at(i));
        if (listener) listener->progressChanged(kind, i + 1, prepared.pageCount());
    }
    painter.end();
    return true;
}

} // namespace report
