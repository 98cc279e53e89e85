#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace xlsx {

// The cells of a worksheet as the file holds them: texts (shared and inline
// strings resolved) and numbers as written, by row and column from 0.
class SheetCells
{
public:
    int rowCount() const { return int(m_rows.size()); }
    int columnCount() const { return m_columns; }
    // Empty for a cell the sheet does not hold.
    QString text(int row, int column) const;
    void setText(int row, int column, const QString& text);

private:
    QList<QStringList> m_rows;
    int m_columns = 0;
};

// The first worksheet of an XLSX workbook. Throws XlsxError when the file is
// no readable workbook.
SheetCells readFirstSheet(const QString& path);

} // namespace xlsx
