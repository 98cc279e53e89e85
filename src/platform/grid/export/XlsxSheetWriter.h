#pragma once

#include "platform/grid/export/SheetWriter.h"
#include "platform/xlsx/Workbook.h"

#include <QString>

namespace grid {

// SheetWriter over the program's one XLSX writer: one worksheet of a new
// workbook, written to the file at close().
class XlsxSheetWriter : public SheetWriter
{
public:
    XlsxSheetWriter(const QString& path, const QString& sheetName);

    void setColumnWidth(int column, double characters) override;
    void writeText(int row, int column, const QString& text, bool bold = false) override;
    void writeNumber(int row, int column, double value, const QString& numberFormat = {}) override;
    void writeDateTime(int row, int column, const QDateTime& value, const QString& numberFormat) override;
    // Throws GridExportError when the file cannot be written.
    void close() override;

private:
    void setNumberFormat(int row, int column, const QString& numberFormat);

    QString m_path;
    xlsx::Workbook m_workbook;
    xlsx::Worksheet* m_sheet;
};

} // namespace grid
