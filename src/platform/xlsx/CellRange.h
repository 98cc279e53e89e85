#pragma once

#include <QString>

namespace xlsx {

// A rectangle of cells, 0-based rows and columns, both corners included.
struct CellRange
{
    int firstRow = 0;
    int firstColumn = 0;
    int lastRow = 0;
    int lastColumn = 0;

    static CellRange cell(int row, int column) { return {row, column, row, column}; }
    // "A1", "A3:C3", "E6:E20"; throws XlsxError on a malformed reference.
    static CellRange parse(const QString& reference);

    bool contains(int row, int column) const
    {
        return row >= firstRow && row <= lastRow && column >= firstColumn && column <= lastColumn;
    }
    bool operator==(const CellRange&) const = default;
};

// The column's letters: 0 "A", 25 "Z", 26 "AA".
QString columnLetters(int column);

} // namespace xlsx
