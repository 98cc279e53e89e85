/*
 * Shows one page of a prepared report in a scroll area. Navigation and zooming end in
 * setCurrentPage and setZoom, which clamp the value, ignore one already set, resize the canvas and
 * then emit a signal. The canvas paints straight from its owner's members, so updateCanvas must
 * follow a change to them.
 */
#include "platform/report/preview/PreviewWidget.h"

#include "platform/report/engine/PreparedReport.h"
#include "platform/report/model/Units.h"
#include "platform/report/render/PageRenderer.h"

#include <QPainter>
#include <QScrollBar>
#include <cmath>

namespace report {

// The white page with its items, sized to the page at the current zoom.
class PreviewWidget::PageCanvas : public QWidget
{
public:
    explicit PageCanvas(PreviewWidget* owner) : QWidget(owner), m_owner(owner) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        const PreparedReport* prepared = m_owner->m_prepared.get();
        // Without a page the canvas stays a blank white sheet.
        if (!prepared || m_owner->m_page < 1) return;
        // Must match the scale in updateCanvas, or the drawing would not fit the canvas. Zoom 1.0
        // on a 120 dpi screen gives 1.25.
        const double scale = m_owner->m_zoom * logicalDpiX() / kDesignDpi;
        painter.scale(scale, scale);
        PageRenderer::renderPage(painter, prepared->pages().at(m_owner->m_page - 1));
    }

private:
    PreviewWidget* m_owner;
};

PreviewWidget::PreviewWidget(QWidget* parent) : QScrollArea(parent), m_canvas(new PageCanvas(this))
{
    setObjectName(QStringLiteral("reportPreview"));
    setBackgroundRole(QPalette::Dark);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setWidget(m_canvas);
    updateCanvas();
}

PreviewWidget::~PreviewWidget() = default;

void PreviewWidget::setPreparedReport(std::shared_ptr<const PreparedReport> prepared)
{
    m_prepared = std::move(prepared);
    // Set before updateCanvas, which looks up the page size by this number.
    m_page = hasPages() ? 1 : 0;
    updateCanvas();
    emit pageChanged(m_page, pageCount());
}

void PreviewWidget::clear()
{
    setPreparedReport(nullptr);
}

bool PreviewWidget::hasPages() const
{
    return m_prepared && !m_prepared->isEmpty();
}

int PreviewWidget::pageCount() const
{
    return m_prepared ? m_prepared->pageCount() : 0;
}

void PreviewWidget::setCurrentPage(int page)
{
    if (!hasPages()) return;
    page = std::clamp(page, 1, pageCount());
    if (page == m_page) return;
    m_page = page;
    updateCanvas();
    verticalScrollBar()->setValue(0);
    emit pageChanged(m_page, pageCount());
}

void PreviewWidget::setZoom(double zoom)
{
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    // Compared after clamping, so zooming in at the maximum emits nothing.
    if (std::abs(zoom - m_zoom) < 1e-9) return;
    m_zoom = zoom;
    updateCanvas();
    emit zoomChanged(m_zoom);
}

QSizeF PreviewWidget::currentPageSize() const
{
    // An empty preview takes the size of an A4 sheet.
    if (!hasPages()) return QSizeF(mmToPixels(210), mmToPixels(297));
    return m_prepared->pages().at(m_page - 1).sizePixels;
}

void PreviewWidget::zoomToPageWidth()
{
    const double available = viewport()->width() - 4;
    // Solves the scale in updateCanvas for the zoom. At 96 dpi, a viewport 804 wide leaves 800 for
    // an A4 page of 793.7, a zoom of about 1.008.
    setZoom(available * kDesignDpi / logicalDpiX() / currentPageSize().width());
}

void PreviewWidget::zoomToWholePage()
{
    const QSizeF page = currentPageSize();
    const double scaleX = (viewport()->width() - 4) / page.width();
    const double scaleY = (viewport()->height() - 4) / page.height();
    // The smaller factor lets both width and height fit.
    setZoom(std::min(scaleX, scaleY) * kDesignDpi / logicalDpiX());
}

void PreviewWidget::updateCanvas()
{
    const QSizeF page = currentPageSize();
    const double scale = m_zoom * logicalDpiX() / kDesignDpi;
    // Rounded up so that a fraction of a pixel at the edge is not cut off.
    m_canvas->resize(static_cast<int>(std::ceil(page.width() * scale)),
                     static_cast<int>(std::ceil(page.height() * scale)));
    m_canvas->update();
}

} // namespace report
