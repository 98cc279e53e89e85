#pragma once

#include <QScrollArea>
#include <memory>

namespace report {

class PreparedReport;

// Shows one prepared page at a time at a zoom factor (1.0 = 96 dpi report
// pixels on a 96 dpi screen), with page navigation.
class PreviewWidget : public QScrollArea
{
    Q_OBJECT

public:
    explicit PreviewWidget(QWidget* parent = nullptr);
    ~PreviewWidget() override;

    void setPreparedReport(std::shared_ptr<const PreparedReport> prepared);
    std::shared_ptr<const PreparedReport> preparedReport() const { return m_prepared; }
    void clear();
    bool hasPages() const;

    int pageCount() const;
    // 1-based; 0 without pages.
    int currentPage() const { return m_page; }
    void setCurrentPage(int page);
    void firstPage() { setCurrentPage(1); }
    void priorPage() { setCurrentPage(m_page - 1); }
    void nextPage() { setCurrentPage(m_page + 1); }
    void lastPage() { setCurrentPage(pageCount()); }

    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    // Steps of 0.25, never below 0.25.
    void zoomIn() { setZoom(m_zoom + kZoomStep); }
    void zoomOut() { setZoom(std::max(kZoomStep, m_zoom - kZoomStep)); }
    void zoomToPageWidth();
    void zoomToWholePage();

    static constexpr double kZoomStep = 0.25;
    static constexpr double kMinZoom = 0.1;
    static constexpr double kMaxZoom = 10.0;

signals:
    void pageChanged(int page, int pageCount);
    void zoomChanged(double zoom);

private:
    class PageCanvas;

    QSizeF currentPageSize() const;
    void updateCanvas();

    std::shared_ptr<const PreparedReport> m_prepared;
    PageCanvas* m_canvas;
    int m_page = 0;
    double m_zoom = 1.0;
};

} // namespace report
