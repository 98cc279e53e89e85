/*
 * Draws prepared items with QPainter for the image, PDF and print outputs. renderPage saves the
 * painter, switches on antialiasing and passes the items in order to renderItem, which chooses the
 * drawing by kind. Coordinates stay in report pixels here; the caller has already scaled the
 * painter to its device.
 */
#include "platform/report/render/PageRenderer.h"

#include "platform/report/engine/PreparedReport.h"
#include "platform/report/model/Units.h"

#include <QPainter>

namespace report {

namespace {

// Combines one horizontal and one vertical flag. Without TextWordWrap the text breaks only at its
// own line breaks.
int alignmentFlags(const PreparedItem& item)
{
    int flags = 0;
    switch (item.hAlign) {
    case HAlign::Left:
        flags |= Qt::AlignLeft;
        break;
    case HAlign::Right:
        flags |= Qt::AlignRight;
        break;
    case HAlign::Center:
        flags |= Qt::AlignHCenter;
        break;
    case HAlign::Justify:
        flags |= Qt::AlignJustify;
        break;
    }
    switch (item.vAlign) {
    case VAlign::Top:
        flags |= Qt::AlignTop;
        break;
    case VAlign::Center:
        flags |= Qt::AlignVCenter;
        break;
    case VAlign::Bottom:
        flags |= Qt::AlignBottom;
        break;
    }
    if (item.wordWrap) flags |= Qt::TextWordWrap;
    return flags;
}

void drawFrame(QPainter& painter, const PreparedItem& item)
{
    if (!item.frame) return;
    // The pen is centred on the edge of the rectangle, so a frame of width 2 reaches one pixel
    // outwards and one inwards.
    painter.setPen(QPen(item.frameColor, item.frameWidth));
    const QRectF& r = item.rect;
    if (item.frame.testFlag(FrameSide::Left)) painter.drawLine(r.topLeft(), r.bottomLeft());
    if (item.frame.testFlag(FrameSide::Top)) painter.drawLine(r.topLeft(), r.topRight());
    if (item.frame.testFlag(FrameSide::Right)) painter.drawLine(r.topRight(), r.bottomRight());
    if (item.frame.testFlag(FrameSide::Bottom)) painter.drawLine(r.bottomLeft(), r.bottomRight());
}

void drawText(QPainter& painter, const PreparedItem& item)
{
    // Fill, text and frame are painted in this order so that the fill cannot cover the text and
    // the frame stays on top.
    if (item.fill.alpha() > 0) painter.fillRect(item.rect, item.fill);
    if (!item.text.isEmpty()) {
        painter.setFont(item.font.font(painter.device()));
        painter.setPen(item.font.color);
        // The gap is taken off on both sides, which narrows the text area by twice kMemoGapX and
        // lowers its height by twice kMemoGapY.
        QRectF inner = item.rect.adjusted(kMemoGapX, kMemoGapY, -kMemoGapX, -kMemoGapY);
        painter.drawText(inner, alignmentFlags(item), item.text);
    }
    drawFrame(painter, item);
}

void drawPicture(QPainter& painter, const PreparedItem& item)
{
    QRectF target = item.rect;
    if (item.keepAspectRatio) {
        // The largest size of the same proportions that fits: a 200 x 100 image in a 100 x 100
        // rectangle becomes 100 x 50, placed at the top left.
        QSizeF size = QSizeF(item.image.size()).scaled(target.size(), Qt::KeepAspectRatio);
        target = QRectF(target.topLeft(), size);
    }
    painter.drawImage(target, item.image);
}

} // namespace

// Leaves its pen and font set on the painter. renderPage undoes that after the last item; a direct
// caller has to save and restore the painter itself if it matters.
void PageRenderer::renderItem(QPainter& painter, const PreparedItem& item)
{
    switch (item.kind) {
    case ItemKind::Text:
        drawText(painter, item);
        break;
    case ItemKind::Picture:
        drawPicture(painter, item);
        break;
    case ItemKind::Line:
        painter.setPen(QPen(item.lineColor, item.lineWidth));
        painter.drawLine(item.line);
        break;
    }
}

void PageRenderer::renderPage(QPainter& painter, const PreparedPage& page)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Later items are painted over earlier ones.
    for (const PreparedItem& item : page.items)
        renderItem(painter, item);
    painter.restore();
}

} // namespace report
