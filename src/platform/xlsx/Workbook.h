#pragma once

#include "platform/xlsx/CellStyle.h"
#include "platform/xlsx/Worksheet.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace xlsx {

// An XLSX workbook built in memory and written by libxlsxwriter at save().
class Workbook
{
public:
    Workbook();
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    Worksheet& addSheet(const QString& name);
    int sheetCount() const { return int(m_sheets.size()); }
    Worksheet& sheet(int index) { return *m_sheets.at(index); }

    // Writes the workbook to xlsxFileName(fileName) and returns that path;
    // throws XlsxError when it cannot be written.
    QString save(const QString& fileName) const;

    // Interned styles: equal styles share one index; index 0 is the default.
    int styleIndex(const CellStyle& style);
    const CellStyle& styleAt(int index) const { return m_styles.at(index); }

private:
    std::vector<std::unique_ptr<Worksheet>> m_sheets;
    std::vector<CellStyle> m_styles;
    QHash<CellStyle, int> m_styleIndex;
};

} // namespace xlsx
