/*
 * Keeps one sheet's cells, merges and column settings in memory until the workbook is saved.
 * Setters go through cellAt(), which grows the storage on demand, while readers use cell() and
 * never grow it. Rows may differ in length; the column count is that of the longest. Styles live
 * in the owning workbook, so cells hold an index that changeStyle() replaces through it.
 */
#include "platform/xlsx/Worksheet.h"

#include "platform/xlsx/Workbook.h"

#include <algorithm>

namespace xlsx {

namespace {

constexpr double MaxColumnWidth = 255;
constexpr int MaxSheetName = 31;

// Days since 1899-12-30, Excel's serial date of the 1900 system.
double excelSerial(const QDateTime& value)
{
    static const QDate epoch(1899, 12, 30);
    // Whole days plus the fraction of the day: 2024-01-01 12:00 gives 45292.5. Date and time are
    // taken as the value carries them, without time zone conversion.
    const double days = double(epoch.daysTo(value.date()));
    return days + value.time().msecsSinceStartOfDay() / 86400000.0;
}

// Estimated width in characters: 1234.5 counts as "1234.50", so 7, and a date as the 10 of
// "dd.mm.yyyy". Blank cells give 0, which leaves a column's width alone.
int shownWidth(const Worksheet::Cell& cell)
{
    switch (cell.type) {
    case Worksheet::CellType::Text:
        return int(cell.text.size());
    case Worksheet::CellType::Number:
        return int(QString::number(cell.number, 'f', 2).size());
    case Worksheet::CellType::DateTime:
        return 10;
    case Worksheet::CellType::Blank:
        break;
    }
    return 0;
}

} // namespace

Worksheet::Worksheet(Workbook& workbook, const QString& name) : m_workbook(&workbook)
{
    setName(name);
}

void Worksheet::setName(const QString& name)
{
    m_name = name.left(MaxSheetName);
}

// Row and column must not be negative. The reference holds only until the storage grows again.
Worksheet::Cell& Worksheet::cellAt(int row, int column)
{
    if (row >= int(m_rows.size())) m_rows.resize(row + 1);
    auto& cells = m_rows[row];
    if (column >= int(cells.size())) cells.resize(column + 1);
    m_columnCount = std::max(m_columnCount, column + 1);
    return cells[column];
}

// Cells created merely by growing a row are returned as Blank, not nullptr: writing E1 alone also
// creates A1 to D1.
const Worksheet::Cell* Worksheet::cell(int row, int column) const
{
    if (row < 0 || row >= int(m_rows.size()) || column < 0 || column >= int(m_rows[row].size()))
        return nullptr;
    return &m_rows[row][column];
}

void Worksheet::setNumber(int row, int column, double value)
{
    Cell& c = cellAt(row, column);
    c.type = CellType::Number;
    c.number = value;
    c.text.clear();
}

void Worksheet::setText(int row, int column, const QString& value)
{
    Cell& c = cellAt(row, column);
    c.type = CellType::Text;
    c.text = value;
}

void Worksheet::setDateTime(int row, int column, const QDateTime& value)
{
    Cell& c = cellAt(row, column);
    c.type = CellType::DateTime;
    c.number = excelSerial(value);
    c.text.clear();
}

void Worksheet::clear(int row, int column)
{
    // Clearing a cell outside the storage must not enlarge the sheet. An existing cell keeps its
    // style.
    if (!cell(row, column)) return;
    Cell& c = m_rows[row][column];
    c.type = CellType::Blank;
    c.text.clear();
}

std::optional<double> Worksheet::number(int row, int column) const
{
    const Cell* c = cell(row, column);
    if (!c || (c->type != CellType::Number && c->type != CellType::DateTime)) return std::nullopt;
    return c->number;
}

QString Worksheet::text(int row, int column) const
{
    const Cell* c = cell(row, column);
    return c && c->type == CellType::Text ? c->text : QString();
}

const CellStyle& Worksheet::style(int row, int column) const
{
    const Cell* c = cell(row, column);
    return m_workbook->styleAt(c ? c->style : 0);
}

// The callback runs once per run of equal styles, not per cell: styles 0, 0, 2, 2, 0 give three
// calls. It should therefore depend on nothing but the style it is given.
void Worksheet::changeStyle(const CellRange& range, const std::function<void(CellStyle&)>& change)
{
    // Cells of one style mostly stay together: remember the last mapping.
    int lastFrom = -1;
    int lastTo = 0;
    for (int row = range.firstRow; row <= range.lastRow; ++row) {
        for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
            Cell& c = cellAt(row, column);
            if (c.style != lastFrom) {
                // A copy, since styleIndex() may reallocate the style list.
                CellStyle changed = m_workbook->styleAt(c.style);
                change(changed);
                lastFrom = c.style;
                lastTo = m_workbook->styleIndex(changed);
            }
            c.style = lastTo;
        }
    }
}

void Worksheet::merge(const CellRange& range)
{
    // Grows the sheet to the range's last cell, so its row and column counts cover the merge.
    cellAt(range.lastRow, range.lastColumn);
    m_merges.push_back(range);
}

void Worksheet::setColumnWidth(int column, double width)
{
    if (column >= int(m_columns.size())) m_columns.resize(column + 1);
    m_columns[column].width = std::clamp(width, 0.0, MaxColumnWidth);
}

void Worksheet::hideColumns(int firstColumn, int lastColumn)
{
    if (lastColumn >= int(m_columns.size())) m_columns.resize(lastColumn + 1);
    for (int column = firstColumn; column <= lastColumn; ++column)
        m_columns[column].hidden = true;
}

Worksheet::ColumnSettings Worksheet::columnSettings(int column) const
{
    // Columns without settings get the defaults, which lets saving ask beyond the stored ones.
    return column >= 0 && column < int(m_columns.size()) ? m_columns[column] : ColumnSettings{};
}

void Worksheet::fitColumnWidths(int firstRow)
{
    // cellAt() keeps the column count at least as large as any row, so each cell index below fits.
    std::vector<int> widths(std::max(m_columnCount, 0), 0);
    for (int row = std::max(firstRow, 0); row < int(m_rows.size()); ++row) {
        const auto& cells = m_rows[row];
        for (int column = 0; column < int(cells.size()); ++column)
            widths[column] = std::max(widths[column], shownWidth(cells[column]));
    }
    for (int column = 0; column < int(widths.size()); ++column) {
        // A longest text of 5 characters gives width 7; one of 300 ends at the limit of 255.
        if (widths[column] > 0) setColumnWidth(column, widths[column] + 2);
    }
}

} // namespace xlsx
