#pragma once

class QPainter;

namespace report {

struct PreparedItem;
struct PreparedPage;

// Paints prepared pages with QPainter. The painter's coordinates must be
// report pixels (96 dpi); fonts are sized for the painter's device so that
// text keeps its report-pixel size on screens, printers, PDF and images.
class PageRenderer
{
public:
    static void renderPage(QPainter& painter, const PreparedPage& page);
    static void renderItem(QPainter& painter, const PreparedItem& item);
};

} // namespace report
