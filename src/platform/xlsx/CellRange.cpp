/*
 * Turns spreadsheet references into 0-based ranges and column numbers back into letters. parse
 * reads one cell, or two around a colon, with parseCell moving a shared position along.
 */
#include "platform/xlsx/CellRange.h"

#include "platform/xlsx/XlsxError.h"

namespace xlsx {

namespace {

// One "B12" reference; pos advances past it.
void parseCell(const QString& text, int& pos, int& row, int& column)
{
    int letters = 0;
    column = 0;
    while (pos < text.size() && text[pos].isLetter()) {
        // Letters are digits from 1 to 26 without a zero: "AA" gives 1 * 26 + 1 = 27, which
        // becomes 26 below.
        column = column * 26 + (text[pos].toUpper().unicode() - 'A' + 1);
        ++pos;
        ++letters;
    }
    int digits = 0;
    row = 0;
    while (pos < text.size() && text[pos].isDigit()) {
        row = row * 10 + text[pos].digitValue();
        ++pos;
        ++digits;
    }
    if (letters == 0 || letters > 3 || digits == 0 || digits > 7 || row == 0)
        throw XlsxError(QStringLiteral("bad cell reference: %1").arg(text));
    --row;
    --column;
}

} // namespace

CellRange CellRange::parse(const QString& reference)
{
    const QString text = reference.trimmed();
    CellRange range;
    int pos = 0;
    parseCell(text, pos, range.firstRow, range.firstColumn);
    range.lastRow = range.firstRow;
    range.lastColumn = range.firstColumn;
    if (pos < text.size() && text[pos] == QLatin1Char(':')) {
        ++pos;
        parseCell(text, pos, range.lastRow, range.lastColumn);
    }
    // Refuses trailing text and reversed corners, such as "C3:A1".
    if (pos != text.size() || range.lastRow < range.firstRow || range.lastColumn < range.firstColumn)
        throw XlsxError(QStringLiteral("bad cell reference: %1").arg(reference));
    return range;
}

QString columnLetters(int column)
{
    QString letters;
    // The n - 1 makes up for the missing zero: column 27 starts with n = 28, giving "B", then n =
    // 1, giving "A", so "AB".
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar('A' + (n - 1) % 26));
    return letters;
}

} // namespace xlsx
