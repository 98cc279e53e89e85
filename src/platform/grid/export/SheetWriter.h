#pragma once

#include <QDateTime>
#include <QString>

namespace grid {

// A spreadsheet written cell by cell (rows and columns from 0). The grid's
// XLSX export speaks only this, so the file format library behind it can be
// exchanged in one place.
class SheetWriter
{
public:
    virtual ~SheetWriter() = default;
    // Width in characters.
    virtual void setColumnWidth(int column, double characters) = 0;
    virtual void writeText(int row, int column, const QString& text, bool bold = false) = 0;
    // numberFormat in the spreadsheet's own notation ("#,##0.00"); empty: general.
    virtual void writeNumber(int row, int column, double value, const QString& numberFormat = {}) = 0;
    virtual void writeDateTime(int row, int column, const QDateTime& value, const QString& numberFormat) = 0;
    // Writes the file; throws GridExportError on failure.
    virtual void close() = 0;
};

} // namespace grid
