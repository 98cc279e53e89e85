/*
 * Writes the records of a grid view to an XLSX, HTML, XML spreadsheet or plain text file. The
 * export first settles the file name, then takes one snapshot of the view as an ExportTable, and
 * hands that to the writer of the chosen format. The XLSX writer fills a sheet cell by cell and
 * saves it itself, while the other three build the whole content in memory and pass it to one
 * shared file function. Group rows carry no cells, so each writer handles them first and moves on
 * to the next row.
 */
#include "platform/grid/export/GridExport.h"

#include "platform/files/FileError.h"
#include "platform/files/SafeFileWriter.h"

#include "platform/db/dataset/Dataset.h"
#include "platform/db/dataset/FieldKindSet.h"
#include "platform/grid/export/ExportTable.h"
#include "platform/grid/export/XlsxSheetWriter.h"
#include "platform/text/WallClock.h"
#include "platform/text/XmlText.h"
#include "platform/xlsx/XlsxFileName.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamWriter>

namespace grid {

namespace {

const char* extensionOf(GridExportFormat format)
{
    switch (format) {
    case GridExportFormat::Xlsx:
        return "xlsx";
    case GridExportFormat::Html:
        return "html";
    case GridExportFormat::XmlSpreadsheet:
        return "xml";
    case GridExportFormat::Text:
        return "txt";
    }
    return "";
}

// Turns the file layer's error into GridExportError, the type that callers of the export are told
// to expect.
void writeFile(const QString& path, const QByteArray& bytes)
{
    try {
        files::SafeFileWriter::write(path, bytes);
    } catch (const files::FileError& e) {
        throw GridExportError(e.what());
    }
}

bool isMoment(const ExportCell& cell)
{
    return cell.kind == db::FieldKind::Date || cell.kind == db::FieldKind::DateTime ||
           cell.kind == db::FieldKind::Time;
}

bool isNumber(const ExportCell& cell)
{
    return db::NumericKinds.contains(cell.kind);
}

// Gives dates, times and date-times one common form. A date gets midnight; a bare time is put on
// 31 December 1899, the day before the 1900 date system begins, so 08:30 becomes 1899-12-31 08:30.
QDateTime momentOf(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate) return text::wallClock(v.toDate(), QTime(0, 0));
    if (v.typeId() == QMetaType::QTime) return text::wallClock(QDate(1899, 12, 31), v.toTime());
    return text::wallClock(v.toDateTime());
}

// The format is chosen for each cell, not for the column: a date-time at midnight shows the day
// alone, one at 14:30 shows day and time. The XML writer compares the result with the day format
// to pick its style, so that text must stay the same in both places.
QString spreadsheetDateFormat(const ExportCell& cell)
{
    if (cell.kind == db::FieldKind::Time) return QStringLiteral("hh:mm:ss");
    const QDateTime dt = momentOf(cell.value);
    return cell.kind == db::FieldKind::Date || dt.time() == QTime(0, 0)
               ? QStringLiteral("dd.mm.yyyy")
               : QStringLiteral("dd.mm.yyyy hh:mm:ss");
}

// A Delphi float format that the spreadsheet reads the same way, else a default by kind.
QString spreadsheetNumberFormat(const ExportColumn& column)
{
    // Only formats made of these four characters pass: "#,##0.00" is kept, while "0.00 kg" falls
    // through to the default for the kind.
    static const QString allowed = QStringLiteral("#0,.");
    if (!column.displayFormat.isEmpty() &&
        std::all_of(column.displayFormat.begin(), column.displayFormat.end(),
                    [](QChar c) { return allowed.contains(c); }))
        return column.displayFormat;
    if (db::isExactDecimalKind(column.kind)) return QStringLiteral("#,##0.00");
    return {};
}

// A group row's text, indented by its level.
QString groupLine(const ExportRow& row)
{
    // Two blanks for each level, so a group at level 2 starts after four.
    return QString(row.level * 2, QLatin1Char(' ')) + row.groupText;
}

// Row 0 of the sheet holds the captions, so table row r lands in sheet row r + 1. The file is
// written only by close() at the end; an exception before that leaves it unwritten.
void writeXlsx(const ExportTable& table, const QString& path, const GridExportOptions& options)
{
    XlsxSheetWriter sheet(path, table.title);
    for (int c = 0; c < table.columns.size(); ++c) {
        // Two characters of margin and never less than eight: a longest text of 3 gives 8, one of
        // 20 gives 22.
        sheet.setColumnWidth(c, qMax(8, table.columns[c].textWidth + 2));
        sheet.writeText(0, c, table.columns[c].caption, true);
    }
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const int row = int(r) + 1;
        // The group text goes into the first column, and the row must be left here because it has
        // no cells to index.
        if (table.rows[r].kind == ExportRow::Group) {
            sheet.writeText(row, 0, groupLine(table.rows[r]), true);
            continue;
        }
        for (int c = 0; c < table.columns.size(); ++c) {
            const ExportCell& cell = table.rows[r].cells[size_t(c)];
            // A null value leaves the sheet's cell unwritten, so it does not turn into a zero or
            // an empty text.
            if (cell.value.isNull()) continue;
            if (options.typedValues && isNumber(cell))
                sheet.writeNumber(row, c, cell.value.toDouble(), spreadsheetNumberFormat(table.columns[c]));
            else if (options.typedValues && isMoment(cell))
                sheet.writeDateTime(row, c, momentOf(cell.value), spreadsheetDateFormat(cell));
            else
                sheet.writeText(row, c, cell.text);
        }
    }
    sheet.close();
}

QByteArray html(const ExportTable& table)
{
    QString out =
        QStringLiteral("<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n<title>") +
        table.title.toHtmlEscaped() +
        QStringLiteral("</title>\r\n</head>\r\n<body>\r\n<table border=\"1\" cellspacing=\"0\">\r\n<tr>");
    for (const ExportColumn& c : table.columns)
        out += QStringLiteral("<th>") + c.caption.toHtmlEscaped() + QStringLiteral("</th>");
    out += QStringLiteral("</tr>\r\n");
    for (const ExportRow& row : table.rows) {
        if (row.kind == ExportRow::Group) {
            // arg() works on the literal alone, before the group text is appended, so a "%1"
            // inside that text stays as it is.
            out += QStringLiteral("<tr><td colspan=\"%1\"><b>").arg(table.columns.size()) +
                   groupLine(row).toHtmlEscaped() + QStringLiteral("</b></td></tr>\r\n");
            continue;
        }
        const bool footer = row.kind == ExportRow::GroupFooter;
        out += QStringLiteral("<tr>");
        for (int c = 0; c < table.columns.size(); ++c) {
            const QString align =
                table.columns[c].rightAligned || footer ? QStringLiteral(" align=\"right\"") : QString();
            QString text = row.cells[size_t(c)].text.toHtmlEscaped();
            // The text is escaped before the bold tags are put around it; the other way round the
            // tags themselves would be escaped.
            if (footer && !text.isEmpty()) text = QStringLiteral("<b>") + text + QStringLiteral("</b>");
            // An empty cell gets a non-breaking space so that it still has content to lay out.
            out += QStringLiteral("<td") + align + QLatin1Char('>') +
                   (text.isEmpty() ? QStringLiteral("&nbsp;") : text) + QStringLiteral("</td>");
        }
        out += QStringLiteral("</tr>\r\n");
    }
    out += QStringLiteral("</table>\r\n</body>\r\n</html>\r\n");
    // The encoding must agree with the charset named in the page's head.
    return out.toUtf8();
}

// text, refused with GridExportError naming where when XML 1.0 cannot hold it.
const QString& xmlChecked(const QString& text, const QString& where)
{
    text::requireXmlText<GridExportError>(text, where);
    return text;
}

// Builds the workbook as one XML document: styles first, then a single worksheet whose cells refer
// to them by ID. Titles, captions and other texts pass through xmlChecked, so a character XML
// cannot hold ends the export with an error that names the place.
QByteArray xmlSpreadsheet(const ExportTable& table)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    // This instruction lets Windows open the .xml file with Excel instead of the program set for
    // plain XML.
    xml.writeProcessingInstruction(QStringLiteral("mso-application"),
                                   QStringLiteral("progid=\"Excel.Sheet\""));
    const QString ss = QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet");
    xml.writeDefaultNamespace(ss);
    xml.writeNamespace(ss, QStringLiteral("ss"));
    xml.writeStartElement(QStringLiteral("Workbook"));
    xml.writeStartElement(QStringLiteral("Styles"));
    const auto style = [&](const QString& id, const QString& format) {
        xml.writeStartElement(QStringLiteral("Style"));
        xml.writeAttribute(ss, QStringLiteral("ID"), id);
        xml.writeEmptyElement(QStringLiteral("NumberFormat"));
        xml.writeAttribute(ss, QStringLiteral("Format"), format);
        // Closes Style; NumberFormat was written as an empty element and needs no end of its own.
        xml.writeEndElement();
    };
    style(QStringLiteral("Date"), QStringLiteral("dd.mm.yyyy"));
    style(QStringLiteral("DateTime"), QStringLiteral("dd.mm.yyyy hh:mm:ss"));
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("Worksheet"));
    // Excel allows at most 31 characters in a sheet name.
    xml.writeAttribute(ss, QStringLiteral("Name"),
                       xmlChecked(table.title.left(31), QStringLiteral("Worksheet")));
    xml.writeStartElement(QStringLiteral("Table"));
    for (const ExportColumn& c : table.columns) {
        xml.writeEmptyElement(QStringLiteral("Column"));
        // The same character count as in the XLSX export, times six: a longest text of 20 gives
        // (20 + 2) * 6 = 132, and the smallest width is 48.
        xml.writeAttribute(ss, QStringLiteral("Width"), QString::number(qMax(8, c.textWidth + 2) * 6));
    }
    // Does not check its text; whoever passes free text must run it through xmlChecked first.
    const auto cell = [&](const QString& type, const QString& text, const QString& styleId = {}) {
        xml.writeStartElement(QStringLiteral("Cell"));
        if (!styleId.isEmpty()) xml.writeAttribute(ss, QStringLiteral("StyleID"), styleId);
        xml.writeStartElement(QStringLiteral("Data"));
        xml.writeAttribute(ss, QStringLiteral("Type"), type);
        text::writeXmlCharacters(xml, text);
        xml.writeEndElement();
        xml.writeEndElement();
    };
    xml.writeStartElement(QStringLiteral("Row"));
    for (const ExportColumn& c : table.columns)
        cell(QStringLiteral("String"), xmlChecked(c.caption, QStringLiteral("Column caption")));
    xml.writeEndElement();
    for (const ExportRow& row : table.rows) {
        xml.writeStartElement(QStringLiteral("Row"));
        if (row.kind == ExportRow::Group) {
            xml.writeStartElement(QStringLiteral("Cell"));
            // MergeAcross counts the cells added to the first one, so five columns need 4 and a
            // single column needs no attribute.
            if (table.columns.size() > 1)
                xml.writeAttribute(ss, QStringLiteral("MergeAcross"),
                                   QString::number(table.columns.size() - 1));
            xml.writeStartElement(QStringLiteral("Data"));
            xml.writeAttribute(ss, QStringLiteral("Type"), QStringLiteral("String"));
            text::writeXmlCharacters(xml, xmlChecked(groupLine(row), QStringLiteral("Group row")));
            xml.writeEndElement();
            xml.writeEndElement();
            xml.writeEndElement();
            continue;
        }
        for (size_t column = 0; column < row.cells.size(); ++column) {
            const ExportCell& c = row.cells[column];
            // Cells are placed by their order in the row, so a null value still needs an empty
            // element; leaving it out would shift the following cells to the left.
            if (c.value.isNull()) {
                xml.writeEmptyElement(QStringLiteral("Cell"));
            } else if (isNumber(c)) {
                // Fifteen significant digits hide binary rounding noise: 0.30000000000000004 is
                // written as 0.3. The decimal point does not depend on the user's locale.
                cell(QStringLiteral("Number"), QString::number(c.value.toDouble(), 'g', 15));
            } else if (isMoment(c)) {
                const bool day = spreadsheetDateFormat(c) == QLatin1String("dd.mm.yyyy");
                cell(QStringLiteral("DateTime"),
                     momentOf(c.value).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")),
                     day ? QStringLiteral("Date") : QStringLiteral("DateTime"));
            } else {
                cell(QStringLiteral("String"),
                     xmlChecked(c.text, table.columns.value(qsizetype(column)).caption));
            }
        }
        xml.writeEndElement();
    }
    // Also closes the Table, Worksheet and Workbook elements that are still open.
    xml.writeEndDocument();
    return bytes;
}

// Lays the table out in columns of fixed width. Since textWidth covers the caption and the longest
// cell, padding never has to cut a text: in a width of 6, "Qty" is followed by three blanks and a
// right-aligned "12" is preceded by four. Group lines stand outside the columns and may be longer.
QByteArray plainText(const ExportTable& table)
{
    const auto padded = [](const QString& text, int width, bool right) {
        return right ? text.rightJustified(width, QLatin1Char(' '))
                     : text.leftJustified(width, QLatin1Char(' '));
    };
    QString out;
    for (const ExportColumn& c : table.columns)
        out += padded(c.caption, c.textWidth, false);
    out += QStringLiteral("\r\n");
    for (const ExportRow& row : table.rows) {
        if (row.kind == ExportRow::Group) {
            out += groupLine(row) + QStringLiteral("\r\n");
            continue;
        }
        for (int c = 0; c < table.columns.size(); ++c)
            out += padded(row.cells[size_t(c)].text, table.columns[c].textWidth,
                          table.columns[c].rightAligned || row.kind == ExportRow::GroupFooter);
        out += QStringLiteral("\r\n");
    }
    return out.toUtf8();
}

} // namespace

QString exportFileName(const QString& path, GridExportFormat format)
{
    const QString extension = QString::fromLatin1(extensionOf(format));
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    // XLSX names follow the rules of the XLSX library; only a single trailing point is dropped
    // first.
    if (format == GridExportFormat::Xlsx)
        return xlsx::xlsxFileName(path.endsWith(QLatin1Char('.')) ? path.chopped(1) : path);
    // For HTML, "report" and "report." both become "report.html", while "report.htm" keeps the
    // extension it was given.
    if (suffix.isEmpty() || info.fileName().endsWith(QLatin1Char('.')))
        return path + (path.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".")) + extension;
    return path;
}

// The returned name can differ from the path passed in, so callers that open or show the file must
// use the result. The snapshot is complete before a writer starts.
QString exportGrid(GridTableView& view, const QString& path, GridExportFormat format,
                   const GridExportOptions& options)
{
    const QString file = exportFileName(path, format);
    const ExportTable table = exportTableOf(view, options.title);
    switch (format) {
    case GridExportFormat::Xlsx:
        writeXlsx(table, file, options);
        break;
    case GridExportFormat::Html:
        writeFile(file, html(table));
        break;
    case GridExportFormat::XmlSpreadsheet:
        // The document is finished before writeFile is entered, so a refused text raises its error
        // without touching the file.
        writeFile(file, xmlSpreadsheet(table));
        break;
    case GridExportFormat::Text:
        writeFile(file, plainText(table));
        break;
    }
    return file;
}

} // namespace grid
