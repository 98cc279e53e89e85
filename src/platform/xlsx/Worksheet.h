#pragma once

#include "platform/xlsx/CellRange.h"
#include "platform/xlsx/CellStyle.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace xlsx {

class Workbook;

// One sheet of a workbook, held in memory until the workbook is saved: typed
// cells, their styles, merged ranges and column settings. Rows and columns
// are 0-based; ranges may also be given as "A1:C3".
class Worksheet
{
public:
    enum class CellType
    {
        Blank,
        Number,
        Text,
        DateTime
    };

    struct Cell
    {
        CellType type = CellType::Blank;
        double number = 0; // numbers; date-times as Excel serial days
        QString text;
        int style = 0; // index into the workbook's styles
    };

    struct ColumnSettings
    {
        std::optional<double> width;
        bool hidden = false;
    };

    const QString& name() const { return m_name; }
    // At most 31 characters, as Excel allows.
    void setName(const QString& name);

    void setNumber(int row, int column, double value);
    void setText(int row, int column, const QString& value);
    // Shown as "dd.mm.yyyy" (with the time when it has one) unless the cell's
    // style has a number format.
    void setDateTime(int row, int column, const QDateTime& value);
    void clear(int row, int column);

    // The cell, or nullptr when nothing was written or styled there.
    const Cell* cell(int row, int column) const;
    // The number of a Number or DateTime cell.
    std::optional<double> number(int row, int column) const;
    QString text(int row, int column) const;
    const CellStyle& style(int row, int column) const;

    // Changes the style of every cell of the range, blank ones included.
    void changeStyle(const CellRange& range, const std::function<void(CellStyle&)>& change);
    void changeStyle(const QString& range, const std::function<void(CellStyle&)>& change)
    {
        changeStyle(CellRange::parse(range), change);
    }

    void merge(const CellRange& range);
    const std::vector<CellRange>& merges() const { return m_merges; }

    // Width in characters, clamped to 0..255 (Excel's limit).
    void setColumnWidth(int column, double width);
    void hideColumns(int firstColumn, int lastColumn);
    ColumnSettings columnSettings(int column) const;
    // Each column gets the width of its longest text from firstRow on
    // (numbers by their shown digits) plus 2, clamped like setColumnWidth.
    void fitColumnWidths(int firstRow = 0);

    int rowCount() const { return int(m_rows.size()); }
    int columnCount() const { return m_columnCount; }

private:
    friend class Workbook;
    Worksheet(Workbook& workbook, const QString& name);
    Cell& cellAt(int row, int column);

    Workbook* m_workbook;
    QString m_name;
    std::vector<std::vector<Cell>> m_rows;
    int m_columnCount = 0;
    std::vector<CellRange> m_merges;
    std::vector<ColumnSettings> m_columns;
};

} // namespace xlsx
