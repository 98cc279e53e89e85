#pragma once

#include "platform/report/engine/PreparedReport.h"

#include <QHash>
#include <QImage>

namespace report {

class Band;
class CompiledDesign;
class EngineContext;
class LineView;
class MemoView;
class PictureView;

struct BandLayout
{
    double height = 0;
    std::vector<PreparedItem> items; // relative to the band's top-left corner
};

// Turns one band into printed items for the current row: memo texts
// evaluated and formatted, highlights applied, stretching memos measured,
// objects aligned to the band. Errors name the object.
class BandLayouter
{
public:
    BandLayouter(const CompiledDesign& design, EngineContext& context);

    BandLayout layout(const Band& band, double bandWidth);

private:
    void addMemo(const MemoView& memo, QRectF rect, std::vector<PreparedItem>& items);
    void addPicture(const PictureView& picture, QRectF rect, std::vector<PreparedItem>& items);
    void addLine(const LineView& line, QRectF rect, std::vector<PreparedItem>& items);
    QString memoText(const MemoView& memo);
    void applyHighlights(const MemoView& memo, PreparedItem& item);
    double textWidth(const PreparedItem& item);
    double textHeight(const PreparedItem& item, double width);
    const QFontMetricsF& metrics(const FontSpec& font);

    const CompiledDesign& m_design;
    EngineContext& m_context;
    QImage m_device;
    QHash<QString, QFontMetricsF> m_metrics;
    QHash<const PictureView*, QImage> m_images;
};

} // namespace report
