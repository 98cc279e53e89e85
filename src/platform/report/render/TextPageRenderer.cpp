/*
 * Lays the texts of a page out on a character grid held as a list of lines. renderPageAsText
 * converts pixel rectangles to cells, fitted cuts and aligns a line, and put writes it into the
 * grid.
 */
#include "platform/report/render/TextPageRenderer.h"

#include "platform/report/engine/PreparedReport.h"

#include <QStringList>
#include <cmath>

namespace report {

namespace {

// Grows the grid as needed, then overwrites: "CD" put at column 4 of "AB" gives "AB", two spaces,
// "CD". Where texts overlap, the later one wins.
void put(QStringList& lines, int row, int column, const QString& text)
{
    while (lines.size() <= row)
        lines.append(QString());
    QString& line = lines[row];
    if (line.size() < column + text.size()) line = line.leftJustified(column + text.size(), QLatin1Char(' '));
    line.replace(column, text.size(), text);
}

QString fitted(const QString& text, int width, HAlign align)
{
    QString s = text.left(width);
    int pad = width - static_cast<int>(s.size());
    if (align == HAlign::Right) return QString(pad, QLatin1Char(' ')) + s;
    // An odd remainder goes to the right: 5 spare characters become 2 before and 3 after. Left and
    // justified texts get no padding, so they do not blank out cells behind them.
    if (align == HAlign::Center)
        return QString(pad / 2, QLatin1Char(' ')) + s + QString(pad - pad / 2, QLatin1Char(' '));
    return s;
}

} // namespace

QString renderPageAsText(const PreparedPage& page)
{
    QStringList lines;
    for (const PreparedItem& item : page.items) {
        if (item.kind != ItemKind::Text || item.text.isEmpty()) continue;
        const int column = static_cast<int>(std::lround(item.rect.left() / kCharacterWidth));
        // At least one column and one row, so a very small item still prints something.
        const int width = std::max(1, static_cast<int>(std::lround(item.rect.width() / kCharacterWidth)));
        const int firstRow = static_cast<int>(std::lround(item.rect.top() / kLineHeight));
        const int rows = std::max(1, static_cast<int>(std::lround(item.rect.height() / kLineHeight)));
        const QStringList textLines = item.text.split(QLatin1Char('\n'));
        // Lines beyond the item's height are dropped.
        for (int i = 0; i < textLines.size() && i < rows; ++i) {
            QString line = textLines.at(i);
            // A carriage return left from a CR LF break would take up a cell of the grid.
            line.remove(QLatin1Char('\r'));
            put(lines, firstRow + i, column, fitted(line, width, item.hAlign));
        }
    }
    for (QString& line : lines) {
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
    }
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString renderReportAsText(const PreparedReport& prepared)
{
    QString out;
    for (const PreparedPage& page : prepared.pages())
        out += renderPageAsText(page) + QLatin1Char('\f');
    return out;
}

} // namespace report
