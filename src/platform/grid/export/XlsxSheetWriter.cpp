#include "platform/grid/export/XlsxSheetWriter.h"

#include "platform/grid/export/GridExport.h"

#include <xlsxwriter.h>

namespace grid {

XlsxSheetWriter::XlsxSheetWriter(const QString& path, const QString& sheetName) : m_path(path)
{
    const QByteArray file = path.toLocal8Bit();
    m_workbook = workbook_new(file.constData());
    if (!m_workbook) throw GridExportError("Cannot create " + path.toStdString());
    // Sheet names: at most 31 characters, none of []:*?/\ .
    QString name = sheetName.left(31);
    for (QChar bad : QStringLiteral("[]:*?/\\"))
        name.replace(bad, QLatin1Char('_'));
    if (name.isEmpty()) name = QStringLiteral("Sheet1");
    m_sheet = workbook_add_worksheet(m_workbook, name.toUtf8().constData());
    if (!m_sheet) m_sheet = workbook_add_worksheet(m_workbook, nullptr);
}

XlsxSheetWriter::~XlsxSheetWriter()
{
    if (m_workbook) workbook_close(m_workbook);
}

lxw_format* XlsxSheetWriter::format(const QString& numberFormat, bool bold)
{
    if (numberFormat.isEmpty() && !bold) return nullptr;
    const QString key = numberFormat + (bold ? QStringLiteral("\x01b") : QString());
    if (lxw_format* f = m_formats.value(key)) return f;
    lxw_format* f = workbook_add_format(m_workbook);
    if (!numberFormat.isEmpty()) format_set_num_format(f, numberFormat.toUtf8().constData());
    if (bold) format_set_bold(f);
    m_formats.insert(key, f);
    return f;
}

void XlsxSheetWriter::setColumnWidth(int column, double characters)
{
    worksheet_set_column(m_sheet, lxw_col_t(column), lxw_col_t(column), characters, nullptr);
}

void XlsxSheetWriter::writeText(int row, int column, const QString& text, bool bold)
{
    worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column), text.toUtf8().constData(),
                           format({}, bold));
}

void XlsxSheetWriter::writeNumber(int row, int column, double value, const QString& numberFormat)
{
    worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), value, format(numberFormat));
}

void XlsxSheetWriter::writeDateTime(int row, int column, const QDateTime& value, const QString& numberFormat)
{
    lxw_datetime dt{};
    dt.year = value.date().year();
    dt.month = value.date().month();
    dt.day = value.date().day();
    dt.hour = value.time().hour();
    dt.min = value.time().minute();
    dt.sec = value.time().second() + value.time().msec() / 1000.0;
    worksheet_write_datetime(m_sheet, lxw_row_t(row), lxw_col_t(column), &dt, format(numberFormat));
}

void XlsxSheetWriter::close()
{
    lxw_workbook* workbook = std::exchange(m_workbook, nullptr);
    if (!workbook) return;
    const lxw_error error = workbook_close(workbook);
    if (error != LXW_NO_ERROR)
        throw GridExportError("Cannot write " + m_path.toStdString() + ": " + lxw_strerror(error));
}

} // namespace grid
