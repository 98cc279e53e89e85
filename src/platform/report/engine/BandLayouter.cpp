/*
 * Lays out one band for the current row in two phases. First each visible object gives at most one
 * item, with its horizontal place, evaluated text and measured size; then, once the band's height
 * is known, bottom and client objects get their vertical place. Font metrics and pictures are
 * cached across calls. Text is measured at a fixed 96 dpi, whatever the screen.
 */
#include "platform/report/engine/BandLayouter.h"

#include "platform/report/ReportError.h"
#include "platform/report/engine/CompiledDesign.h"
#include "platform/report/engine/EngineContext.h"
#include "platform/report/engine/ValueFormatter.h"
#include "platform/report/expressions/Value.h"
#include "platform/report/model/Band.h"
#include "platform/report/model/LineView.h"
#include "platform/report/model/MemoView.h"
#include "platform/report/model/PictureView.h"
#include "platform/report/model/ReportStyle.h"
#include "platform/report/model/Units.h"

#include <QFontMetricsF>
#include <cmath>

namespace report {

namespace {

constexpr int kDotsPerMeter96 = 3780; // 96 dpi

// Horizontal placement; vertical placement waits for the band's height.
QRectF alignHorizontally(QRectF rect, ObjectAlign align, double bandWidth)
{
    // In a band 700 wide, an object 100 wide moves to 600 for Right and to 300 for Center. Other
    // alignments, Bottom among them, keep the designed left edge.
    switch (align) {
    case ObjectAlign::Left:
        rect.moveLeft(0);
        break;
    case ObjectAlign::Right:
        rect.moveLeft(bandWidth - rect.width());
        break;
    case ObjectAlign::Center:
        rect.moveLeft((bandWidth - rect.width()) / 2);
        break;
    case ObjectAlign::Width:
    case ObjectAlign::Client:
        rect.setLeft(0);
        rect.setWidth(bandWidth);
        break;
    default:
        break;
    }
    return rect;
}

void alignVertically(PreparedItem& item, ObjectAlign align, double bandHeight)
{
    if (align == ObjectAlign::Client) {
        item.rect.setTop(0);
        item.rect.setHeight(bandHeight);
    } else if (align == ObjectAlign::Bottom) {
        item.rect.moveTop(bandHeight - item.rect.height());
    } else {
        return;
    }
    // The end points were computed from the old rectangle and must follow the new one.
    if (item.kind == ItemKind::Line) item.line = LineView::lineIn(item.rect, item.diagonal);
}

void applyAppearance(const Appearance& appearance, PreparedItem& item)
{
    item.font =
        FontSpec{appearance.fontName, appearance.fontSize, appearance.fontStyle, appearance.fontColor};
    item.fill = appearance.fillColor;
    item.frame = appearance.frameSides;
    item.frameWidth = appearance.frameWidth;
    item.frameColor = appearance.frameColor;
}

int textFlags(const PreparedItem& item)
{
    int flags = item.wordWrap ? Qt::TextWordWrap : 0;
    return flags | Qt::AlignLeft | Qt::AlignTop;
}

} // namespace

BandLayouter::BandLayouter(const CompiledDesign& design, EngineContext& context)
    : m_design(design), m_context(context), m_device(1, 1, QImage::Format_RGB32)
{
    m_device.setDotsPerMeterX(kDotsPerMeter96);
    m_device.setDotsPerMeterY(kDotsPerMeter96);
}

BandLayout BandLayouter::layout(const Band& band, double bandWidth)
{
    BandLayout result;
    result.height = band.height();
    QList<ObjectAlign> aligns;
    for (const ReportObject* object : band.objects()) {
        if (!object->isVisible()) continue;
        QRectF rect = alignHorizontally(object->geometry(), object->align(), bandWidth);
        // A picture without an image adds no item, so alignments are appended by the number of
        // items really added. This keeps aligns in step with result.items, which the loops below
        // index together.
        const size_t before = result.items.size();
        try {
            if (auto* memo = qobject_cast<const MemoView*>(object))
                addMemo(*memo, rect, result.items);
            else if (auto* picture = qobject_cast<const PictureView*>(object))
                addPicture(*picture, rect, result.items);
            else if (auto* line = qobject_cast<const LineView*>(object))
                addLine(*line, rect, result.items);
        } catch (const ExpressionError& e) {
            throw ReportError(QStringLiteral("%1: %2").arg(object->name(), e.message()));
        }
        for (size_t i = before; i < result.items.size(); ++i)
            aligns.append(object->align());
    }
    // Stretching only grows the band. Client and bottom objects take their place from the height,
    // so they have no say in it: a band of 20 with a memo ending at 35 becomes 35 high, and a
    // bottom object 10 high then starts at 25.
    if (band.stretch()) {
        for (size_t i = 0; i < result.items.size(); ++i)
            if (aligns[i] != ObjectAlign::Client && aligns[i] != ObjectAlign::Bottom)
                result.height = std::max(result.height, result.items[i].rect.bottom());
    }
    for (size_t i = 0; i < result.items.size(); ++i)
        alignVertically(result.items[i], aligns[i], result.height);
    return result;
}

QString BandLayouter::memoText(const MemoView& memo)
{
    const CompiledMemo& compiled = m_design.memo(&memo);
    // Text without expressions is returned as written; the display format and zero hiding touch
    // only the values of expressions.
    if (!compiled.text.hasExpressions()) return memo.text();
    const auto& fs = m_context.formatSettings();
    const DisplayFormat* format = memo.displayFormat();
    const bool hideZeros = memo.hideZeros();
    return compiled.text.render(
        m_context, [&](const QVariant& v) { return formatDisplayValue(v, format, hideZeros, fs); });
}

void BandLayouter::applyHighlights(const MemoView& memo, PreparedItem& item)
{
    const CompiledMemo& compiled = m_design.memo(&memo);
    if (compiled.highlightConditions.isEmpty()) return;
    const QList<Highlight*> highlights = memo.highlights();
    // Conditions and highlights share their index. Every highlight whose condition holds is
    // applied in order, so a later one overrides an earlier one.
    for (qsizetype i = 0; i < highlights.size(); ++i) {
        const auto& condition = compiled.highlightConditions.at(i);
        if (!condition || !value::toBool(condition->evaluate(m_context))) continue;
        const Highlight& h = *highlights.at(i);
        const Appearance& look = h.appearance();
        if (h.applyFont()) {
            // An empty name or a size of 0 keeps the font set so far, while style and color are
            // taken over regardless.
            if (!look.fontName.isEmpty()) item.font.family = look.fontName;
            if (look.fontSize > 0) item.font.size = look.fontSize;
            item.font.style = look.fontStyle;
            item.font.color = look.fontColor;
        }
        if (h.applyFill()) item.fill = look.fillColor;
    }
}

void BandLayouter::addMemo(const MemoView& memo, QRectF rect, std::vector<PreparedItem>& items)
{
    PreparedItem item;
    item.kind = ItemKind::Text;
    item.objectName = memo.name();
    item.text = memoText(memo);
    applyAppearance(memo.appearance(), item);
    item.hAlign = memo.hAlign();
    item.vAlign = memo.vAlign();
    item.wordWrap = memo.wordWrap();
    // A style replaces the memo's whole appearance, and highlights come last so that they win over
    // both. All this must precede the measuring below, which uses the item's font.
    if (const ReportStyle* style = m_design.memo(&memo).style) applyAppearance(style->appearance(), item);
    applyHighlights(memo, item);
    // Left-aligned text keeps its left edge and right-aligned text its right edge. Left-aligned
    // text in a centered memo is shifted back to the middle: a memo from 100 to 200 with a new
    // width of 40 first spans 100 to 140, then moves by (200 - 140) / 2 = 30 to span 130 to 170.
    if (memo.autoWidth()) {
        double width = textWidth(item) + 2 * kMemoGapX;
        double right = rect.right();
        rect.setWidth(width);
        if (memo.hAlign() == HAlign::Right) rect.moveRight(right);
        if (memo.align() == ObjectAlign::Center) rect.moveLeft(rect.left() + (right - rect.right()) / 2);
    }
    // Measured after the auto width, since wrapping depends on the final width. The designed
    // height is the minimum.
    if (memo.stretch()) {
        double height = textHeight(item, rect.width() - 2 * kMemoGapX) + 2 * kMemoGapY;
        rect.setHeight(std::max(rect.height(), height));
    }
    item.rect = rect;
    items.push_back(std::move(item));
}

void BandLayouter::addPicture(const PictureView& picture, QRectF rect, std::vector<PreparedItem>& items)
{
    auto it = m_images.find(&picture);
    // Null images are cached too, so a picture that has none is not asked again for each row.
    if (it == m_images.end()) it = m_images.insert(&picture, picture.image());
    if (it->isNull()) return;
    PreparedItem item;
    item.kind = ItemKind::Picture;
    item.objectName = picture.name();
    item.image = *it;
    item.keepAspectRatio = picture.keepAspectRatio();
    if (picture.autoSize()) rect.setSize(QSizeF(it->width(), it->height()));
    item.rect = rect;
    items.push_back(std::move(item));
}

void BandLayouter::addLine(const LineView& line, QRectF rect, std::vector<PreparedItem>& items)
{
    PreparedItem item;
    item.kind = ItemKind::Line;
    item.objectName = line.name();
    item.rect = rect;
    item.diagonal = line.diagonal();
    item.line = LineView::lineIn(rect, item.diagonal);
    item.lineWidth = line.lineWidth();
    item.lineColor = line.lineColor();
    items.push_back(std::move(item));
}

// The color is not part of the key because it does not affect measurements. The result refers into
// m_metrics, so it must not be kept across another call, which may insert an entry and move the
// others.
const QFontMetricsF& BandLayouter::metrics(const FontSpec& font)
{
    QString key = font.family + QLatin1Char('/') + QString::number(font.size) + QLatin1Char('/') +
                  QString::number(font.style.toInt());
    auto it = m_metrics.find(key);
    if (it == m_metrics.end()) it = m_metrics.insert(key, QFontMetricsF(font.designFont(), &m_device));
    return *it;
}

double BandLayouter::textWidth(const PreparedItem& item)
{
    const QFontMetricsF& fm = metrics(item.font);
    double width = 0;
    // Only the text's own line breaks count here, not word wrap; the widest line decides.
    for (const QString& line : item.text.split(QLatin1Char('\n')))
        width = std::max(width, fm.horizontalAdvance(line));
    return std::ceil(width);
}

double BandLayouter::textHeight(const PreparedItem& item, double width)
{
    if (item.text.isEmpty()) return 0;
    const QFontMetricsF& fm = metrics(item.font);
    // The height of 1e6 leaves long text room to wrap downwards. The width is at least 1, so a
    // memo narrower than its gaps does not pass a negative one.
    QRectF bounds = fm.boundingRect(QRectF(0, 0, std::max(1.0, width), 1e6), textFlags(item), item.text);
    return std::ceil(bounds.height());
}

} // namespace report
