/*
 * Reads cell texts from an XLSX file, which is a zip archive of XML parts. readFirstSheet() pulls
 * the sheet and shared string parts into memory, turns the latter into a list, then streams
 * through the sheet XML. Cells refer to shared strings by list position, so the list must be
 * complete before the cells are read. Formats and styles are not looked at, so a date arrives as
 * its serial number.
 */
#include "platform/xlsx/XlsxReader.h"

#include "platform/archive/ArchiveInterface.h"
#include "platform/xlsx/XlsxError.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <memory>

namespace xlsx {

namespace {

// Lets unique_ptr free the archive on each way out, including the throws in readParts().
struct ReaderDeleter
{
    void operator()(archive* a) const { archive_read_free(a); }
};

// The archive's parts that Wanted names, by name.
QHash<QString, QByteArray> readParts(const QString& path, const QStringList& wanted)
{
    std::unique_ptr<archive, ReaderDeleter> reader(archive_read_new());
    archive_read_support_format_zip(reader.get());
    if (archive_read_open_filename(reader.get(), QFile::encodeName(path).constData(), 64 * 1024) !=
        ARCHIVE_OK)
        throw XlsxError(
            QStringLiteral("%1: %2").arg(path, QString::fromUtf8(archive_error_string(reader.get()))));
    QHash<QString, QByteArray> parts;
    archive_entry* entry = nullptr;
    while (archive_read_next_header(reader.get(), &entry) == ARCHIVE_OK) {
        const QString name = QString::fromUtf8(archive_entry_pathname(entry));
        // The next header call skips the data of an entry that was not read.
        if (!wanted.contains(name)) continue;
        QByteArray data;
        char block[16384];
        la_ssize_t size = 0;
        while ((size = archive_read_data(reader.get(), block, sizeof block)) > 0)
            data.append(block, qsizetype(size));
        // A size of 0 ends the part normally; a negative one is a read error.
        if (size < 0) throw XlsxError(path + QStringLiteral(": damaged part ") + name);
        parts.insert(name, data);
    }
    return parts;
}

// The text of the string item the reader is on (its <t> runs), up to its end.
QString itemText(QXmlStreamReader& xml)
{
    QString text;
    // Counts open elements, starting with the item itself. readElementText() and
    // skipCurrentElement() consume their own end tags, so only other elements such as <r> count:
    // two runs "Ab" and "c" go 1, 2, 1, 2, 1, 0 and give "Abc".
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("t")) {
                text += xml.readElementText();
            } else if (xml.name() == QLatin1String("rPh")) {
                xml.skipCurrentElement(); // phonetic runs hold no cell text
            } else {
                ++depth;
            }
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    return text;
}

QStringList sharedStrings(const QByteArray& part)
{
    QStringList strings;
    QXmlStreamReader xml(part);
    while (!xml.atEnd()) {
        xml.readNext();
        // Empty items are added too, or the positions of later strings would shift.
        if (xml.isStartElement() && xml.name() == QLatin1String("si")) strings << itemText(xml);
    }
    return strings;
}

// "C12" -> column 2, row 11.
bool cellPosition(const QString& reference, int& row, int& column)
{
    static const QRegularExpression pattern(QStringLiteral("^([A-Z]+)([0-9]+)$"));
    const QRegularExpressionMatch match = pattern.match(reference);
    if (!match.hasMatch()) return false;
    column = 0;
    // Letters are base-26 digits from A = 1 to Z = 26: "AB" gives 1 * 26 + 2 = 28, so column 27
    // counted from 0.
    for (QChar c : match.captured(1))
        column = column * 26 + (c.unicode() - 'A' + 1);
    --column;
    row = match.captured(2).toInt() - 1;
    return row >= 0;
}

} // namespace

QString SheetCells::text(int row, int column) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).value(column) : QString();
}

// Pads with empty rows and cells up to the position, so cells may come in any order and rows may
// differ in length.
void SheetCells::setText(int row, int column, const QString& text)
{
    while (m_rows.size() <= row)
        m_rows.append(QStringList());
    QStringList& cells = m_rows[row];
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
    m_columns = qMax(m_columns, column + 1);
}

SheetCells readFirstSheet(const QString& path)
{
    const QString sheetPart = QStringLiteral("xl/worksheets/sheet1.xml");
    const QString stringsPart = QStringLiteral("xl/sharedStrings.xml");
    const QHash<QString, QByteArray> parts = readParts(path, {sheetPart, stringsPart});
    // Only the sheet part is required; without shared strings the list is empty.
    if (!parts.contains(sheetPart)) throw XlsxError(path + QStringLiteral(": no worksheet"));
    const QStringList strings = sharedStrings(parts.value(stringsPart));
    SheetCells cells;
    QXmlStreamReader xml(parts.value(sheetPart));
    int row = 0;
    int column = 0;
    QString type;
    bool inCell = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("c")) {
            // A cell without a usable reference is skipped up to its end tag.
            inCell = cellPosition(xml.attributes().value(QLatin1String("r")).toString(), row, column);
            type = xml.attributes().value(QLatin1String("t")).toString();
        } else if (inCell && xml.isStartElement() && xml.name() == QLatin1String("v")) {
            const QString value = xml.readElementText();
            // Type "s" holds a position in the shared strings, and one past the end gives an empty
            // text. Other values are kept as written.
            cells.setText(row, column, type == QLatin1String("s") ? strings.value(value.toInt()) : value);
        } else if (inCell && xml.isStartElement() && xml.name() == QLatin1String("is")) {
            cells.setText(row, column, itemText(xml));
        } else if (xml.isEndElement() && xml.name() == QLatin1String("c")) {
            inCell = false;
        }
    }
    // Malformed XML also ends the loop, so the error can only be told from a normal end here.
    if (xml.hasError()) throw XlsxError(path + QStringLiteral(": ") + xml.errorString());
    return cells;
}

} // namespace xlsx
