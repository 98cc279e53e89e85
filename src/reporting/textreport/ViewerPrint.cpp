/*
 * Turns the lines of a text report into a stream of printed lines, form feeds and a page end, and
 * paints that stream on a paged device. AskLandscape and ViewerPageLength settle orientation and
 * page length, PrintViewerText builds the stream, and PaintViewerText draws it after measuring it
 * with LongestViewerSheet. Page breaks, footers and bold are decided while the stream is built;
 * the painter follows them.
 */
#include "reporting/textreport/ViewerPrint.h"

#include "platform/stop/UserError.h"

#include <QFont>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <stdexcept>

namespace {

// Only blanks and Fill, at least one of each.
bool isRuleLine(const QString& Line, QChar Fill)
{
    bool blank = false;
    bool fill = false;
    for (const QChar c : Line) {
        if (c == QLatin1Char(' '))
            blank = true;
        else if (c == Fill)
            fill = true;
        else
            return false;
    }
    return blank && fill;
}

bool isAccountLine(const QString& Line)
{
    if (Line.size() < 5 || Line[4] != QLatin1Char(' ')) return false;
    const QString code = Line.mid(1, 3);
    // Text comparison: for three digits it gives the same order as the numbers.
    return code >= QLatin1String("100") && code <= QLatin1String("999");
}

class StreamWriter
{
public:
    void line(const QString& Text, bool Bold) { items.append({TViewerPrintItem::Kind::Line, Text, Bold}); }
    void formFeed() { items.append({TViewerPrintItem::Kind::FormFeed, QString(), false}); }
    void pageEnd() { items.append({TViewerPrintItem::Kind::PageEnd, QString(), false}); }
    QList<TViewerPrintItem> items;
};

bool isPaged(const QList<TViewerPrintItem>& Items)
{
    return std::any_of(Items.begin(), Items.end(), [](const TViewerPrintItem& Item) {
        return Item.kind != TViewerPrintItem::Kind::Line;
    });
}

QString pageFooter(int Index, int PageLength)
{
    // Index counts the report lines before the footer, so a page that is exactly full keeps its
    // own number: (60 - 1) / 60 + 1 = 1.
    return QStringLiteral(" Sayfa : ") + QString::number((Index - 1) / PageLength + 1);
}

} // namespace

int ViewerPageLength(int LinesPerPage, bool Landscape)
{
    // Multiplying first matters in integer arithmetic: 66 * 210 / 297 = 46, while 210 / 297 alone
    // would be 0.
    return Landscape ? LinesPerPage * 210 / 297 : LinesPerPage;
}

QList<TViewerPrintItem> PrintViewerText(const QStringList& Lines, int PageLength, int ModuleId)
{
    StreamWriter out;
    const bool paging = PageLength > 3;
    int p = PageLength;
    bool bold = true;
    bool headerKnown = false;
    QString title;
    QString separator;
    const int count = int(Lines.size());
    for (int i = 0; i < count; ++i) {
        const QString& line = Lines[i];
        // Breaks are counted in report lines, not in printed ones, and none comes before the dash
        // separator, as there is no column header to repeat yet.
        if (headerKnown && paging && i > 0 && i % p == 0) {
            out.line(QString(), bold);
            bold = true;
            out.line(QStringLiteral(" ___________"), bold);
            out.line(pageFooter(i, p) + QStringLiteral(" "), bold);
            out.formFeed();
            // When just one report line is left, it goes on the new page without the blank lines
            // and the header.
            if (i != count - 1) {
                for (int n = 0; n < 3; ++n)
                    out.line(QString(), bold);
                out.line(title, bold);
                out.line(separator, bold);
            }
            bold = false;
            // Later pages open with three blank lines, hence the shorter length. With PageLength
            // 60 the breaks come at i = 60, 114 and 171, and pageFooter(114, 57) gives page 2.
            p = PageLength - 3;
        }
        // A line of "=" turns bold on until the next dash separator or page break.
        if (headerKnown && isRuleLine(line, QLatin1Char('='))) bold = true;
        out.line(line, bold || (ModuleId == 64 && isAccountLine(line)));
        // Tested after the line went out, so the first separator is still printed bold with the
        // title block.
        if (isRuleLine(line, QLatin1Char('-'))) {
            title = i > 0 ? Lines[i - 1] : QString();
            separator = line;
            headerKnown = true;
            bold = false;
        }
    }
    if (headerKnown && paging) {
        const int i = count;
        // Fills the last page so that its footer stands at the bottom: with p = 57 and 100 lines,
        // 43 are on the page, 12 blanks follow and the two footer lines make 57.
        if (i % p < p - 3) {
            for (int n = 0; n < p - (i % p) - 2; ++n)
                out.line(QString(), bold);
        }
        out.line(QStringLiteral(" ___________"), bold);
        out.line(pageFooter(i, p), bold);
        // Marks even a one-page report as paged for isPaged, without starting another sheet.
        out.pageEnd();
    }
    return out.items;
}

bool AskLandscape(const QStringList& Lines, bool Landscape, int Limit, int FontSize,
                  const std::function<bool(const QString&)>& Ask,
                  const std::function<QString(const QString&)>& Translate)
{
    qsizetype width = 0;
    for (int i = 0; i < std::min<qsizetype>(Lines.size(), 16); ++i)
        width = std::max(width, Lines[i].size());
    const QString prefix = QString::number(width) + QStringLiteral(" : ");
    if (!Landscape && width > Limit)
        return Ask(prefix +
                   Translate(QStringLiteral("Rapor genişliği çok fazla, yatay baskı yapılsın mı ?")));
    // The question now offers portrait, so a yes must return false.
    if (Landscape && width < Limit && FontSize < 10)
        return !Ask(prefix + Translate(QStringLiteral(
                                 "Rapor genişliği dikey baskı için uygun , dikey baskı yapılsın mı ? ")));
    return Landscape;
}

int LongestViewerSheet(const QList<TViewerPrintItem>& Items)
{
    int longest = 0;
    int lines = 0;
    for (const TViewerPrintItem& item : Items) {
        if (item.kind != TViewerPrintItem::Kind::Line) {
            lines = 0;
            continue;
        }
        longest = std::max(longest, ++lines);
    }
    return longest;
}

void PaintViewerText(QPagedPaintDevice& Printer, const QList<TViewerPrintItem>& Items,
                     const QString& FontName, int FontSize, bool FixedPitch)
{
    QFont normal(FontName, FontSize);
    normal.setFixedPitch(FixedPitch);
    if (FixedPitch) normal.setStyleHint(QFont::Monospace);
    QFont bold = normal;
    bold.setBold(true);
    // One page of the stream is one sheet: its lines are spaced to fit the
    // longest page, never closer than the font's own size. A stream without
    // pages that cannot fit one sheet flows on at the font's spacing.
    // A printer's resolution is its logical DPI.
    const int resolution = Printer.logicalDpiY();
    const int pageHeight = Printer.pageLayout().paintRectPixels(resolution).height();
    const int sheetLines = std::max(1, LongestViewerSheet(Items));
    // A point is 1/72 inch: 10 points at 600 DPI are 83 pixels.
    const int fontPixels = FontSize * resolution / 72;
    const int naturalHeight = QFontMetrics(normal, &Printer).lineSpacing();
    // The extra line leaves room below the last baseline, as the first one already lies one
    // lineHeight down.
    int lineHeight = std::min(naturalHeight, pageHeight / (sheetLines + 1));
    if (lineHeight < fontPixels) {
        // Thrown before the painter opens the device, so no sheet is started.
        if (isPaged(Items))
            throw stop::UserError(
                QStringLiteral("%1 satırlık bir sayfa %2 punto yazıyla kağıda sığmıyor: \"Windows "
                               "Çıktısında Satır Sayısı\" ya da \"Windows Çıktısındaki Font Büyüklüğü\" "
                               "küçültülmeli.")
                    .arg(sheetLines)
                    .arg(FontSize));
        lineHeight = naturalHeight;
    }
    QPainter painter(&Printer);
    if (!painter.isActive()) return;
    int y = lineHeight;
    for (const TViewerPrintItem& item : Items) {
        if (item.kind == TViewerPrintItem::Kind::PageEnd) continue;
        // The height test serves streams without pages; the overflowing line is still drawn, at
        // the top of the new page.
        if (item.kind == TViewerPrintItem::Kind::FormFeed || y > pageHeight) {
            Printer.newPage();
            y = lineHeight;
            if (item.kind == TViewerPrintItem::Kind::FormFeed) continue;
        }
        painter.setFont(item.bold ? bold : normal);
        painter.drawText(0, y, item.text);
        y += lineHeight;
    }
}
