/*
 * Compares and hashes cell styles by value, so that they can serve as hash keys, and translates
 * date formats into Excel's letters.
 */
#include "platform/xlsx/CellStyle.h"

#include <QHash>

namespace xlsx {

bool CellStyle::operator==(const CellStyle& other) const
{
    return fontName == other.fontName && fontSize == other.fontSize && bold == other.bold &&
           fontColor == other.fontColor && background == other.background &&
           numberFormat == other.numberFormat && align == other.align && border == other.border &&
           wrap == other.wrap;
}

size_t qHash(const CellStyle& style, size_t seed)
{
    // Takes in the same fields as operator==; a field added to the style belongs in both, at the
    // latest when equality depends on it.
    return qHashMulti(seed, style.fontName, style.fontSize, style.bold, style.fontColor.rgba(),
                      style.background.rgba(), style.numberFormat, int(style.align), int(style.border),
                      style.wrap);
}

namespace {

bool isDateFormat(const QString& format)
{
    // A single # or 0 marks a number format; whatever has neither counts as a date.
    for (const QChar c : format) {
        if (c == QLatin1Char('#') || c == QLatin1Char('0')) return false;
    }
    return true;
}

} // namespace

QString excelNumberFormat(const QString& format)
{
    if (format.isEmpty() || !isDateFormat(format)) return format;
    QString result;
    result.reserve(format.size());
    bool quoted = false;
    for (const QChar c : format) {
        // Text in double quotes is literal and keeps its letters: gg "ag" becomes dd "ag".
        if (c == QLatin1Char('"')) quoted = !quoted;
        QChar out = c;
        if (!quoted) {
            // Capitals match as well and come out small: "GG.AA" becomes "dd.mm".
            switch (c.toLower().unicode()) {
            case 'g':
                out = QLatin1Char('d');
                break; // gün
            case 'a':
                out = QLatin1Char('m');
                break; // ay
            case 'n':
                out = QLatin1Char('m');
                break; // Delphi minutes
            default:
                break;
            }
        }
        result.append(out);
    }
    return result;
}

} // namespace xlsx
