#pragma once

#include "platform/grid/export/SheetWriter.h"

#include <QHash>
#include <QString>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace grid {

// SheetWriter over libxlsxwriter: one worksheet in a new XLSX file.
class XlsxSheetWriter : public SheetWriter
{
public:
    // Throws GridExportError when the file cannot be created.
    XlsxSheetWriter(const QString& path, const QString& sheetName);
    ~XlsxSheetWriter() override;
    XlsxSheetWriter(const XlsxSheetWriter&) = delete;
    XlsxSheetWriter& operator=(const XlsxSheetWriter&) = delete;

    void setColumnWidth(int column, double characters) override;
    void writeText(int row, int column, const QString& text, bool bold = false) override;
    void writeNumber(int row, int column, double value, const QString& numberFormat = {}) override;
    void writeDateTime(int row, int column, const QDateTime& value, const QString& numberFormat) override;
    void close() override;

private:
    lxw_format* format(const QString& numberFormat, bool bold = false);

    QString m_path;
    lxw_workbook* m_workbook = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    QHash<QString, lxw_format*> m_formats;
};

} // namespace grid
