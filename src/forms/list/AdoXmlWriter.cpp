/*
 * Saves a data set as one XML document: a schema describing each field, then a z:row element per
 * record with its values as attributes. SaveDataSetAsAdoXml first fixes one attribute name per
 * field, and both parts look names up in that list by field index, so a row attribute matches its
 * schema entry. The field's kind decides the declared type in adoType and the value's text in
 * xmlValue, so the two have to change together. Output goes through a SafeFileWriter, whose commit
 * comes last, after the stream has reported no error.
 */
#include "forms/list/AdoXmlWriter.h"

#include "platform/db/dataset/Dataset.h"
#include "platform/db/dataset/Field.h"
#include "platform/files/SafeFileWriter.h"
#include "platform/stop/UserError.h"
#include "platform/text/DelphiDateTime.h"
#include "platform/text/XmlText.h"

#include <QXmlStreamWriter>

namespace {

// What the schema says about one field. An empty dbType leaves rs:dbtype out, and fixed set to
// false leaves rs:fixedlength out.
struct AdoType
{
    QString type;
    QString dbType;
    int maxLength = 0;
    bool fixed = true;
};

AdoType adoType(const db::Field& Field)
{
    using db::FieldKind;
    switch (Field.kind()) {
    case FieldKind::SmallInt:
        return {QStringLiteral("i2"), {}, 2};
    case FieldKind::Integer:
    case FieldKind::AutoInc:
        return {QStringLiteral("int"), {}, 4};
    case FieldKind::Word:
        return {QStringLiteral("ui1"), {}, 1};
    case FieldKind::LargeInt:
        return {QStringLiteral("i8"), {}, 8};
    case FieldKind::Boolean:
        return {QStringLiteral("boolean"), {}, 2};
    case FieldKind::Float:
        return {QStringLiteral("float"), {}, 8};
    // Currency and BCD share the dt:type "number"; rs:dbtype is what tells them apart.
    case FieldKind::Currency:
        return {QStringLiteral("number"), QStringLiteral("currency"), 8};
    case FieldKind::BCD:
        return {QStringLiteral("number"), QStringLiteral("numeric"), 19};
    // All three kinds are declared as dateTime, so xmlValue has to write a date and a time part
    // for each of them.
    case FieldKind::Date:
    case FieldKind::Time:
    case FieldKind::DateTime:
        return {QStringLiteral("dateTime"), QStringLiteral("variantdate"), 16};
    case FieldKind::Memo:
        return {QStringLiteral("string"), {}, 2147483647, false};
    default:
        // Kinds without a case of their own are declared as variable-length text. A size of 0 is
        // raised to 1, so dt:maxLength stays positive.
        return {QStringLiteral("string"), {}, std::max(Field.size(), 1), false};
    }
}

QString xmlValue(db::FieldKind Kind, const QVariant& value)
{
    switch (Kind) {
    case db::FieldKind::Date:
        // The zeros are literal text in the format, so 5 March 2024 gives 2024-03-05T00:00:00.
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd'T'00:00:00"));
    case db::FieldKind::Time:
        return text::onDelphiZeroDate(value.toTime()).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    case db::FieldKind::DateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    case db::FieldKind::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case db::FieldKind::Float:
    case db::FieldKind::Currency:
    case db::FieldKind::BCD:
        // QString::number ignores the user's locale, so the decimal sign is a point. Fifteen
        // significant digits hide binary rounding: 0.1 + 0.2 is written as 0.3.
        return QString::number(value.toDouble(), 'g', 15);
    default:
        return value.toString();
    }
}

// A name that can stand as an attribute name without a prefix.
bool isPlainXmlName(const QString& Name)
{
    // XML reserves names that begin with "xml" in any case, so a field XmlData gets a "c<n>"
    // attribute instead.
    if (Name.isEmpty() || Name.startsWith(QLatin1String("xml"), Qt::CaseInsensitive)) return false;
    for (qsizetype i = 0; i < Name.size(); ++i) {
        const QChar c = Name.at(i);
        // Digits, "-" and "." are accepted after the first character only: "A-1" passes, "1A" does
        // not. A colon fails too, as it would be read as a namespace prefix.
        const bool ok = c.isLetter() || c == u'_' || (i > 0 && (c.isDigit() || c == u'-' || c == u'.'));
        if (!ok) return false;
    }
    return true;
}

// The row attribute of each field: its name, or "c<n>" (with the name in
// rs:name) when the name cannot be an attribute name or an earlier field
// already took it; no two fields share an attribute.
QStringList rowAttributeNames(const db::Dataset& DataSet)
{
    QStringList names;
    for (int i = 0; i < DataSet.fieldCount(); ++i) {
        const QString& name = DataSet.field(i).name();
        QString attribute = isPlainXmlName(name) ? name : QStringLiteral("c%1").arg(i);
        // Substitutes start at the field count, above the index any field uses for its own "c<n>".
        // With the three fields A, A and "Ad Soyad" the result is A, c3, c2. The loop goes on
        // while a real field name already holds the candidate. The comparison is case-sensitive,
        // as XML attribute names are.
        for (int n = DataSet.fieldCount(); names.contains(attribute); ++n)
            attribute = QStringLiteral("c%1").arg(n);
        names << attribute;
    }
    return names;
}

void writeSchema(QXmlStreamWriter& xml, const db::Dataset& DataSet, const QStringList& AttributeNames)
{
    xml.writeStartElement(QStringLiteral("s:Schema"));
    xml.writeAttribute(QStringLiteral("id"), QStringLiteral("RowsetSchema"));
    xml.writeStartElement(QStringLiteral("s:ElementType"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("row"));
    xml.writeAttribute(QStringLiteral("content"), QStringLiteral("eltOnly"));
    for (int i = 0; i < DataSet.fieldCount(); ++i) {
        const db::Field& field = DataSet.field(i);
        const AdoType type = adoType(field);
        // Checked before anything is written for this field, because the name ends up in an
        // attribute as name or as rs:name.
        text::requireXmlText<stop::UserError>(field.name(), QStringLiteral("Field name"));
        xml.writeStartElement(QStringLiteral("s:AttributeType"));
        xml.writeAttribute(QStringLiteral("name"), AttributeNames.at(i));
        // Keeps the real field name when the attribute had to be a substitute.
        if (AttributeNames.at(i) != field.name()) xml.writeAttribute(QStringLiteral("rs:name"), field.name());
        xml.writeAttribute(QStringLiteral("rs:number"), QString::number(i + 1));
        xml.writeAttribute(QStringLiteral("rs:nullable"), QStringLiteral("true"));
        xml.writeAttribute(QStringLiteral("rs:writeunknown"), QStringLiteral("true"));
        xml.writeStartElement(QStringLiteral("s:datatype"));
        xml.writeAttribute(QStringLiteral("dt:type"), type.type);
        if (!type.dbType.isEmpty()) xml.writeAttribute(QStringLiteral("rs:dbtype"), type.dbType);
        xml.writeAttribute(QStringLiteral("dt:maxLength"), QString::number(type.maxLength));
        if (type.fixed) xml.writeAttribute(QStringLiteral("rs:fixedlength"), QStringLiteral("true"));
        xml.writeEndElement();
        xml.writeEndElement();
    }
    // Comes after the last s:AttributeType and still inside s:ElementType; the three end calls
    // then close s:extends, s:ElementType and s:Schema.
    xml.writeStartElement(QStringLiteral("s:extends"));
    xml.writeAttribute(QStringLiteral("type"), QStringLiteral("rs:rowbase"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
}

} // namespace

void SaveDataSetAsAdoXml(const db::Dataset& DataSet, const QString& FileName)
{
    files::SafeFileWriter writer(FileName);
    QFile& file = writer.file();
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    // Prefixed names are written as plain text here, so the root has to declare the four prefixes
    // itself, before any element that uses them.
    xml.writeStartElement(QStringLiteral("xml"));
    xml.writeAttribute(QStringLiteral("xmlns:s"),
                       QStringLiteral("uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882"));
    xml.writeAttribute(QStringLiteral("xmlns:dt"),
                       QStringLiteral("uuid:C2F41010-65B3-11d1-A29F-00AA00C14882"));
    xml.writeAttribute(QStringLiteral("xmlns:rs"), QStringLiteral("urn:schemas-microsoft-com:rowset"));
    xml.writeAttribute(QStringLiteral("xmlns:z"), QStringLiteral("#RowsetSchema"));
    const QStringList attributeNames = rowAttributeNames(DataSet);
    writeSchema(xml, DataSet, attributeNames);
    xml.writeStartElement(QStringLiteral("rs:data"));
    // An inactive data set still gives a complete document, with the schema and an empty rs:data.
    if (DataSet.isActive()) {
        for (int row = 0; row < DataSet.recordCount(); ++row) {
            xml.writeStartElement(QStringLiteral("z:row"));
            for (int i = 0; i < DataSet.fieldCount(); ++i) {
                const QVariant& value = DataSet.value(row, i);
                // Leaving the attribute out is how a null is stored; an empty text that is not
                // null is written as an empty attribute.
                if (value.isNull()) continue;
                const db::Field& field = DataSet.field(i);
                const QString text = xmlValue(field.kind(), value);
                text::requireXmlText<stop::UserError>(
                    text, QStringLiteral("%1 (row %2)").arg(field.name()).arg(row + 1));
                xml.writeAttribute(attributeNames.at(i), text);
            }
            xml.writeEndElement();
        }
    }
    xml.writeEndElement();
    xml.writeEndElement();
    // The stream writer does not throw on a failed write but remembers it, so this test has to
    // stand before commit().
    if (xml.hasError()) throw stop::UserError(QStringLiteral("%1: %2").arg(FileName, file.errorString()));
    writer.commit();
}
