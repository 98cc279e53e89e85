/*
 * Builds one HTML document in memory from prepared pages and writes it to disk in a single step at
 * the end. exportToHtml emits the head and style sheet, then calls pageHtml for each page, which
 * picks textItem, pictureItem or lineItem by the item's kind. The style sheet and the inline
 * styles depend on each other: the sheet makes a page the reference box and its children absolute,
 * while box supplies their position and size. The listener is asked about cancelling before a page
 * and told of progress after it.
 */
#include "platform/report/render/HtmlExporter.h"

#include "platform/files/FileError.h"
#include "platform/files/SafeFileWriter.h"

#include "platform/report/ReportError.h"
#include "platform/report/engine/PreparedReport.h"
#include "platform/report/engine/Progress.h"
#include "platform/report/model/Units.h"

#include <QBuffer>

namespace report {

namespace {

// One decimal is kept, so 12.34 becomes "12.3px". QString::number ignores the system locale, which
// keeps the decimal separator a dot as CSS requires.
QString px(double v)
{
    return QString::number(v, 'f', 1) + QLatin1String("px");
}

QString cssColor(const QColor& c)
{
    // An opaque colour takes the short form, such as #ff0000. Otherwise alphaF gives the 0 to 1
    // opacity that rgba expects, unlike the 0 to 255 of the other channels.
    if (c.alpha() == 255) return c.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF());
}

QString box(const QRectF& r)
{
    return QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
        .arg(px(r.left()), px(r.top()), px(r.width()), px(r.height()));
}

QString frameCss(const PreparedItem& item)
{
    QString css;
    const QString border = QStringLiteral("%1 solid %2").arg(px(item.frameWidth), cssColor(item.frameColor));
    if (item.frame.testFlag(FrameSide::Left))
        css += QLatin1String("border-left:") + border + QLatin1Char(';');
    if (item.frame.testFlag(FrameSide::Top)) css += QLatin1String("border-top:") + border + QLatin1Char(';');
    if (item.frame.testFlag(FrameSide::Right))
        css += QLatin1String("border-right:") + border + QLatin1Char(';');
    if (item.frame.testFlag(FrameSide::Bottom))
        css += QLatin1String("border-bottom:") + border + QLatin1Char(';');
    return css;
}

QString textItem(const PreparedItem& item)
{
    // Both arrays are indexed by the numeric value of the enum, so their order must follow HAlign
    // and VAlign. In a flex column, justify-content moves the text vertically and text-align
    // horizontally.
    static const char* hAlign[] = {"left", "right", "center", "justify"};
    static const char* vAlign[] = {"flex-start", "center", "flex-end"};
    QString css = box(item.rect) + frameCss(item);
    // border-box counts padding and borders inside the width and height set by box, so a framed
    // text still takes up exactly item.rect.
    css += QStringLiteral("padding:%1 %2;box-sizing:border-box;display:flex;flex-direction:column;"
                          "justify-content:%3;text-align:%4;font-family:'%5';font-size:%6;color:%7;")
               .arg(px(kMemoGapY), px(kMemoGapX), QLatin1String(vAlign[static_cast<int>(item.vAlign)]),
                    QLatin1String(hAlign[static_cast<int>(item.hAlign)]), item.font.family,
                    px(pointsToPixels(item.font.size)), cssColor(item.font.color));
    if (item.font.style.testFlag(FontStyle::Bold)) css += QLatin1String("font-weight:bold;");
    if (item.font.style.testFlag(FontStyle::Italic)) css += QLatin1String("font-style:italic;");
    if (item.font.style.testFlag(FontStyle::Underline)) css += QLatin1String("text-decoration:underline;");
    // A fully transparent fill writes no background, which lets items placed earlier show through.
    if (item.fill.alpha() > 0) css += QLatin1String("background:") + cssColor(item.fill) + QLatin1Char(';');
    // Both values keep the line breaks and runs of spaces in the text; pre-wrap also breaks lines
    // at the box width.
    css += item.wordWrap ? QLatin1String("white-space:pre-wrap;") : QLatin1String("white-space:pre;");
    // The two-argument form of arg replaces both places at once, so a "%1" inside the report text
    // is not taken for a place marker.
    return QStringLiteral("<div style=\"%1\"><span>%2</span></div>\n").arg(css, item.text.toHtmlEscaped());
}

QString pictureItem(const PreparedItem& item)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    item.image.save(&buffer, "PNG");
    // contain keeps the proportions and, with the left top position, leaves the spare room at the
    // right or bottom, as PageRenderer does; fill stretches the picture to the box.
    const QString fit = item.keepAspectRatio ? QStringLiteral("contain") : QStringLiteral("fill");
    return QStringLiteral(
               "<img style=\"%1object-fit:%2;object-position:left top;\" src=\"data:image/png;base64,%3\">\n")
        .arg(box(item.rect), fit, QString::fromLatin1(png.toBase64()));
}

QString lineItem(const PreparedItem& item)
{
    const QLineF& l = item.line;
    const QString pen = QStringLiteral("%1 solid %2").arg(px(item.lineWidth), cssColor(item.lineColor));
    // Horizontal and vertical lines become a box of zero height or width with one border. The
    // smaller coordinate is the start, because a line may run backwards: x1 = 50 and x2 = 10 give
    // left 10 and width 40.
    if (l.y1() == l.y2())
        return QStringLiteral("<div style=\"%1border-top:%2;\"></div>\n")
            .arg(box(QRectF(std::min(l.x1(), l.x2()), l.y1(), std::abs(l.dx()), 0)), pen);
    if (l.x1() == l.x2())
        return QStringLiteral("<div style=\"%1border-left:%2;\"></div>\n")
            .arg(box(QRectF(l.x1(), std::min(l.y1(), l.y2()), 0, std::abs(l.dy()))), pen);
    // A sloping line is drawn from the svg's origin to (dx, dy). overflow:visible keeps it shown
    // where it leaves the svg box, for instance when dx or dy is negative.
    return QStringLiteral("<svg style=\"%1overflow:visible\"><line x1=\"0\" y1=\"0\" x2=\"%2\" y2=\"%3\" "
                          "stroke=\"%4\" stroke-width=\"%5\"/></svg>\n")
        .arg(box(item.rect), QString::number(l.dx()), QString::number(l.dy()), cssColor(item.lineColor),
             QString::number(item.lineWidth));
}

QString pageHtml(const PreparedPage& page)
{
    QString html = QStringLiteral("<div class=\"page\" style=\"width:%1;height:%2;\">\n")
                       .arg(px(page.sizePixels.width()), px(page.sizePixels.height()));
    // Item order is kept because later elements cover earlier ones where they overlap.
    for (const PreparedItem& item : page.items) {
        switch (item.kind) {
        case ItemKind::Text:
            html += textItem(item);
            break;
        case ItemKind::Picture:
            html += pictureItem(item);
            break;
        case ItemKind::Line:
            html += lineItem(item);
            break;
        }
    }
    return html + QLatin1String("</div>\n");
}

} // namespace

bool exportToHtml(const PreparedReport& prepared, const QString& path, ProgressListener* listener,
                  const QString& title)
{
    if (prepared.isEmpty()) throw ReportError(QStringLiteral("The report has no pages to export"));
    const ProgressScope progress(listener, ProgressKind::Exporting);
    QString html =
        QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>\n"
                       "<style>body{background:#808080;margin:0}.page{position:relative;background:#fff;"
                       "margin:8px auto;overflow:hidden}.page>*{position:absolute}</style>\n"
                       "</head><body>\n")
            .arg(title.toHtmlEscaped());
    for (int i = 0; i < prepared.pageCount(); ++i) {
        if (listener && listener->cancelRequested()) return false;
        html += pageHtml(prepared.pages().at(i));
        if (listener) listener->progressChanged(ProgressKind::Exporting, i + 1, prepared.pageCount());
    }
    html += QLatin1String("</body></html>\n");
    try {
        // Nothing touches the disk before this point, which is why cancelling in the loop can
        // simply return.
        files::SafeFileWriter::write(path, html.toUtf8());
    } catch (const files::FileError& e) {
        throw ReportError(e.message());
    }
    return true;
}

} // namespace report
