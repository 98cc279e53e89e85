#pragma once

#include "platform/report/model/Enums.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <vector>

class QPaintDevice;

namespace report {

struct FontSpec
{
    QString family;
    double size = 10; // points
    FontStyles style;
    QColor color = Qt::black;

    // A font whose height in the painter's coordinates is the report-pixel
    // height of size points, whatever the device's resolution.
    QFont font(const QPaintDevice* device) const;
    // The same for measuring at the report's 96 dpi.
    QFont designFont() const;
};

enum class ItemKind
{
    Text,
    Picture,
    Line
};

// One printed thing on a prepared page; rect in report pixels from the
// page's top-left corner.
struct PreparedItem
{
    ItemKind kind = ItemKind::Text;
    QRectF rect;
    QString objectName;

    // Text
    QString text;
    FontSpec font;
    QColor fill = Qt::transparent;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = false;
    FrameSides frame;
    double frameWidth = 1;
    QColor frameColor = Qt::black;

    // Picture
    QImage image;
    bool keepAspectRatio = true;

    // Line
    QLineF line;
    bool diagonal = false;
    double lineWidth = 1;
    QColor lineColor = Qt::black;
};

struct PreparedPage
{
    QSizeF sizeMm;
    QSizeF sizePixels;
    Orientation orientation = Orientation::Portrait;
    bool dotMatrix = false;
    std::vector<PreparedItem> items;
};

// The result of preparing a report: the pages as they print.
class PreparedReport
{
public:
    QList<PreparedPage>& pages() { return m_pages; }
    const QList<PreparedPage>& pages() const { return m_pages; }
    int pageCount() const { return static_cast<int>(m_pages.size()); }
    bool isEmpty() const { return m_pages.isEmpty(); }
    // All texts of a page, top to bottom then left to right (for tests and search).
    QStringList pageTexts(int page) const;

private:
    QList<PreparedPage> m_pages;
};

} // namespace report
