/*
 * Fills one worksheet of an in-memory workbook and saves it when told to. The constructor adds the
 * sheet under a cleaned name, and the write calls set a cell's content first and its style
 * afterwards. The file appears only through close(), so a caller that leaves it out gets none.
 */
#include "platform/grid/export/XlsxSheetWriter.h"

#include "platform/grid/export/GridExport.h"
#include "platform/xlsx/XlsxError.h"

namespace grid {

namespace {

// Sheet names: none of []:*?/\ and never empty.
QString validSheetName(const QString& requested)
{
    QString name = requested;
    // Each forbidden character becomes an underscore, so "Q1/Q2" turns into "Q1_Q2".
    for (QChar bad : QStringLiteral("[]:*?/\\"))
        name.replace(bad, QLatin1Char('_'));
    // A sheet name may not begin or end with an apostrophe.
    while (name.startsWith(QLatin1Char('\'')))
        name.remove(0, 1);
    while (name.endsWith(QLatin1Char('\'')))
        name.chop(1);
    // The name can be used up by the steps above, or consist of blanks only.
    return name.trimmed().isEmpty() ? QStringLiteral("Sheet1") : name;
}

} // namespace

// m_sheet points to the sheet that m_workbook hands out, so the workbook must be declared before
// it in the class to be built first.
XlsxSheetWriter::XlsxSheetWriter(const QString& path, const QString& sheetName)
    : m_path(path), m_sheet(&m_workbook.addSheet(validSheetName(sheetName)))
{
}

void XlsxSheetWriter::setColumnWidth(int column, double characters)
{
    m_sheet->setColumnWidth(column, characters);
}

void XlsxSheetWriter::writeText(int row, int column, const QString& text, bool bold)
{
    m_sheet->setText(row, column, text);
    if (bold)
        m_sheet->changeStyle(xlsx::CellRange::cell(row, column), [](xlsx::CellStyle& s) { s.bold = true; });
}

void XlsxSheetWriter::writeNumber(int row, int column, double value, const QString& numberFormat)
{
    m_sheet->setNumber(row, column, value);
    setNumberFormat(row, column, numberFormat);
}

void XlsxSheetWriter::writeDateTime(int row, int column, const QDateTime& value, const QString& numberFormat)
{
    m_sheet->setDateTime(row, column, value);
    setNumberFormat(row, column, numberFormat);
}

void XlsxSheetWriter::setNumberFormat(int row, int column, const QString& numberFormat)
{
    // An empty format leaves the cell's style as it is.
    if (numberFormat.isEmpty()) return;
    m_sheet->changeStyle(xlsx::CellRange::cell(row, column),
                         [&numberFormat](xlsx::CellStyle& s) { s.numberFormat = numberFormat; });
}

void XlsxSheetWriter::close()
{
    try {
        m_workbook.save(m_path);
    } catch (const xlsx::XlsxError& error) {
        // Callers know only GridExportError, so the library's error is translated here and the
        // path added.
        throw GridExportError(std::string("Cannot write ") + m_path.toStdString() + ": " + error.what());
    }
}

} // namespace grid
