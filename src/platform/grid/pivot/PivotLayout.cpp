/*
 * Keeps the three field lists of a pivot layout and turns them into a small XML text and back.
 * toText() writes rows, columns and data fields as empty children of one root, and fromText()
 * appends them in document order, so the order of fields survives the round trip. Reading is all
 * or nothing: one unknown element, repeated field or parse error gives nullopt rather than a
 * partial layout. Both directions take the summary names from the same table.
 */
#include "platform/grid/pivot/PivotLayout.h"

#include "platform/grid/layout/GridLayout.h"
#include "platform/text/XmlText.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace grid {

namespace {

const QString RootElement = QStringLiteral("pivotLayout");
constexpr int FormatVersion = 1;

struct SummaryKey
{
    PivotSummary summary;
    const char* key;
};
constexpr SummaryKey SummaryKeys[] = {
    {PivotSummary::Sum, "sum"},
    {PivotSummary::Count, "count"},
    {PivotSummary::Average, "average"},
};

// One <row>, <column> or <data> element into the layout; false when it is not ours.
bool readAreaElement(QXmlStreamReader& reader, PivotLayout& layout)
{
    const QString field = reader.attributes().value(QStringLiteral("field")).toString();
    // Asking the layout built so far keeps a field in one area at most: a second element naming
    // the same field, in whatever area, makes fromText() refuse the whole text.
    if (field.isEmpty() || layout.contains(field)) return false;
    const auto name = reader.name();
    if (name == QStringLiteral("row")) {
        layout.rowFields << field;
    } else if (name == QStringLiteral("column")) {
        layout.columnFields << field;
    } else if (name == QStringLiteral("data")) {
        const auto summary =
            pivotSummaryFromKey(reader.attributes().value(QStringLiteral("summary")).toString());
        if (!summary) return false;
        layout.dataFields << PivotDataField{field, *summary};
    } else {
        return false;
    }
    // Without this the caller's readNextStartElement() would meet this element's own end, return
    // false and stop its loop after the first field.
    reader.skipCurrentElement();
    return true;
}

// An empty field element: a name XML 1.0 cannot hold is refused, not dropped.
void writeAreaElement(QXmlStreamWriter& writer, const QString& element, const QString& field)
{
    text::requireXmlText<GridLayoutError>(field, QStringLiteral("Pivot field"));
    writer.writeEmptyElement(element);
    writer.writeAttribute(QStringLiteral("field"), field);
}

} // namespace

bool PivotLayout::contains(const QString& fieldName) const
{
    if (rowFields.contains(fieldName) || columnFields.contains(fieldName)) return true;
    for (const PivotDataField& data : dataFields)
        if (data.fieldName == fieldName) return true;
    return false;
}

void PivotLayout::remove(const QString& fieldName)
{
    rowFields.removeAll(fieldName);
    columnFields.removeAll(fieldName);
    dataFields.removeIf([&](const PivotDataField& data) { return data.fieldName == fieldName; });
}

QByteArray PivotLayout::toText() const
{
    QByteArray text;
    QXmlStreamWriter writer(&text);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(RootElement);
    writer.writeAttribute(QStringLiteral("version"), QString::number(FormatVersion));
    for (const QString& field : rowFields)
        writeAreaElement(writer, QStringLiteral("row"), field);
    for (const QString& field : columnFields)
        writeAreaElement(writer, QStringLiteral("column"), field);
    for (const PivotDataField& data : dataFields) {
        writeAreaElement(writer, QStringLiteral("data"), data.fieldName);
        // writeEmptyElement() leaves the tag open for attributes, so this one still lands in the
        // data element just begun; nothing else may be written in between.
        writer.writeAttribute(QStringLiteral("summary"), pivotSummaryKey(data.summary));
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return text;
}

std::optional<PivotLayout> PivotLayout::fromText(const QByteArray& text)
{
    QXmlStreamReader reader(text);
    if (!reader.readNextStartElement() || reader.name() != RootElement) return std::nullopt;
    bool versionRead = false;
    const int version = reader.attributes().value(QStringLiteral("version")).toInt(&versionRead);
    // An absent or non-numeric version leaves versionRead false; with FormatVersion at 1, only
    // version 1 passes.
    if (!versionRead || version < 1 || version > FormatVersion) return std::nullopt;
    PivotLayout layout;
    while (reader.readNextStartElement())
        if (!readAreaElement(reader, layout)) return std::nullopt;
    // Nothing but white space may follow the root element.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() || (reader.isCharacters() && !reader.isWhitespace())) return std::nullopt;
    }
    // Malformed or cut-off XML ends the loops above just as a complete text does; only this test
    // tells the two apart.
    if (reader.hasError()) return std::nullopt;
    return layout;
}

QString pivotSummaryKey(PivotSummary summary)
{
    for (const SummaryKey& entry : SummaryKeys)
        if (entry.summary == summary) return QString::fromLatin1(entry.key);
    return {};
}

std::optional<PivotSummary> pivotSummaryFromKey(const QString& key)
{
    for (const SummaryKey& entry : SummaryKeys)
        if (key == QLatin1String(entry.key)) return entry.summary;
    return std::nullopt;
}

} // namespace grid
