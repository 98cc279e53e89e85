/*
 * Reads a recordset saved by ADO as XML and appends its rows to a dataset. ReadAdoXmlRowset goes
 * through the file once: the schema part gives the columns and their data types, and each row
 * element after it becomes a map of column name to typed value. AppendAdoXmlRows then tries every
 * value against its field before it adds the first row. Problems in the file or a row are thrown
 * as a UserError with a translated text, naming the row where one is at fault. The schema must
 * come before the rows, since values are converted as they are read.
 */
#include "forms/list/AdoXmlRowset.h"

#include "core/messages/Translate.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/stop/UserError.h"
#include "platform/text/NumberText.h"
#include "platform/text/WallClock.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <limits>
#include <optional>
#include <stdexcept>

namespace {

// Elements are matched by namespace and not by prefix, because a document may choose its prefixes
// freely.
const QLatin1String SchemaNamespace("uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882");
const QLatin1String DataTypeNamespace("uuid:C2F41010-65B3-11d1-A29F-00AA00C14882");
const QLatin1String RowNamespace("#RowsetSchema");
const QLatin1String RowsetNamespace("urn:schemas-microsoft-com:rowset");

// Only Text is translated; Detail, such as a file name or a parser message, is appended as it is:
// "Text : Detail".
[[noreturn]] void refuse(const QString& Text, const QString& Detail = {})
{
    QString message = Translate(Text);
    if (!Detail.isEmpty()) message += QStringLiteral(" : ") + Detail;
    throw stop::UserError(message);
}

struct IntegerType
{
    QLatin1String name;
    qlonglong low;
    qlonglong high;
};

// The integer data types of the schema and the values each holds.
const IntegerType* integerType(const QString& Type)
{
    // Values are carried as qlonglong, so "ui8" ends at the largest signed 64-bit number instead
    // of the unsigned one.
    static const IntegerType types[] = {
        {QLatin1String("i1"), -128, 127},
        {QLatin1String("i2"), -32768, 32767},
        {QLatin1String("i4"), std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()},
        {QLatin1String("int"), std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()},
        {QLatin1String("i8"), std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()},
        {QLatin1String("ui1"), 0, 255},
        {QLatin1String("ui2"), 0, 65535},
        {QLatin1String("ui4"), 0, std::numeric_limits<quint32>::max()},
        {QLatin1String("ui8"), 0, std::numeric_limits<qint64>::max()},
    };
    for (const IntegerType& type : types)
        if (Type == type.name) return &type;
    return nullptr;
}

std::optional<QVariant> integerOf(const IntegerType& Type, const QString& Text)
{
    bool ok = false;
    const qlonglong value = Text.trimmed().toLongLong(&ok);
    // "255" fits ui1; "256", "-1" and "1.5" give nothing, which the caller reports as an
    // unreadable value.
    if (!ok || value < Type.low || value > Type.high) return std::nullopt;
    return QVariant(value);
}

std::optional<QVariant> numberOf(const QString& Text)
{
    const std::optional<double> value = text::numberFromText(Text);
    return value ? std::optional<QVariant>(*value) : std::nullopt;
}

std::optional<QVariant> booleanOf(const QString& Text)
{
    const QString text = Text.trimmed();
    if (text == QLatin1String("1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return QVariant(true);
    if (text == QLatin1String("0") || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return QVariant(false);
    return std::nullopt;
}

// "yyyy-MM-dd" with an optional "THH:mm:ss[.fff]"; both parts must be real.
std::optional<QVariant> dateTimeOf(const QString& Text)
{
    const QString text = Text.trimmed();
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid()) return std::nullopt;
    // A date alone means midnight. A valid date has exactly ten characters, so after this line
    // there is an eleventh to look at.
    if (text.size() == 10) return QVariant(text::wallClock(date, QTime(0, 0)));
    if (text.at(10) != QLatin1Char('T')) return std::nullopt;
    // Takes the eight characters after the "T": "2024-03-05T14:30:15.250" gives 14:30:15, without
    // the fraction.
    const QTime time = QTime::fromString(text.mid(11, 8), QStringLiteral("HH:mm:ss"));
    if (!time.isValid()) return std::nullopt;
    return QVariant(text::wallClock(date, time));
}

// The value of an attribute by the schema's data type; nothing when the
// text does not read as that type.
std::optional<QVariant> typedValue(const QString& Type, const QString& Text)
{
    static const QStringList decimals = {"number", "float", "r4", "r8", "fixed.14.4"};
    if (const IntegerType* integer = integerType(Type)) return integerOf(*integer, Text);
    if (decimals.contains(Type)) return numberOf(Text);
    if (Type == QLatin1String("boolean")) return booleanOf(Text);
    if (Type.startsWith(QLatin1String("dateTime")) || Type == QLatin1String("date")) return dateTimeOf(Text);
    // Strings and every type not named above keep their text unchanged, so an unknown type is not
    // an error.
    return QVariant(Text);
}

bool isBinaryForm(QFile& File)
{
    // Peeking leaves the file position at the start for the XML reader. A UTF-8 byte order mark
    // and blanks may stand before the first "<".
    const QByteArray head = File.peek(64).trimmed();
    const QByteArray withoutBom = head.startsWith("\xEF\xBB\xBF") ? head.mid(3).trimmed() : head;
    return !withoutBom.startsWith('<');
}

} // namespace

// Row counts from 1. Used both while reading and while checking against the dataset, so both give
// the same message, such as "Satır 3, ADET = 'x'" after the main text.
void RefuseAdoXmlValue(qsizetype Row, const QString& Column, const QString& Text)
{
    refuse(QStringLiteral("Değer alanın türünde okunamadı"),
           Translate(QStringLiteral("Satır")) + QLatin1Char(' ') + QString::number(Row) +
               QStringLiteral(", ") + Column + QStringLiteral(" = '") + Text + QLatin1Char('\''));
}

TAdoXmlRowset ReadAdoXmlRowset(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly)) refuse(QStringLiteral("Dosya açılamadı"), FileName);
    // Tested before parsing, since all rows are collected in memory.
    if (file.size() > MaxAdoXmlFileBytes) refuse(QStringLiteral("Dosya çok büyük"), FileName);
    if (isBinaryForm(file))
        refuse(QStringLiteral(
            "Dosya ADO ikili (ADTG) biçiminde; yalnızca XML biçimindeki dosyalar okunabilir."));
    TAdoXmlRowset rowset;
    QHash<QString, QString> types;
    QHash<QString, QString> fieldOfAttribute; // "c<n>" attributes of names that are no XML names
    QXmlStreamReader xml(&file);
    QString column; // the attribute type being read
    while (!xml.atEnd()) {
        xml.readNext();
        // A DTD can declare entities that expand to far more text than the file size tested above.
        if (xml.isDTD()) refuse(QStringLiteral("Dosyada belge tipi tanımı (DTD) var"), FileName);
        // Past the end of its AttributeType, a datatype element must not change the type of the
        // last column.
        if (xml.isEndElement() && xml.name() == QLatin1String("AttributeType")) column.clear();
        if (!xml.isStartElement()) continue;
        const QStringView ns = xml.namespaceUri();
        if (ns == SchemaNamespace && xml.name() == QLatin1String("AttributeType")) {
            const QString attributeName = xml.attributes().value(QLatin1String("name")).toString();
            // A column name that is no valid XML name is replaced by a short one, with the real
            // name in the rowset namespace. For name "c3" and real name "SIRA NO", a row's c3="5"
            // is stored under "SIRA NO".
            const bool renamed = xml.attributes().hasAttribute(RowsetNamespace, QLatin1String("name"));
            column = renamed ? xml.attributes().value(RowsetNamespace, QLatin1String("name")).toString()
                             : attributeName;
            fieldOfAttribute.insert(attributeName, column);
            rowset.Columns << column;
            // The type of a column whose schema entry has no datatype element.
            types.insert(column, QStringLiteral("string"));
        } else if (ns == SchemaNamespace && xml.name() == QLatin1String("datatype") && !column.isEmpty()) {
            types[column] = xml.attributes().value(DataTypeNamespace, QLatin1String("type")).toString();
        } else if (ns == RowNamespace && xml.name() == QLatin1String("row")) {
            // A column without an attribute in this row gets no entry, so AppendAdoXmlRows does
            // not touch its field.
            QVariantMap row;
            for (const QXmlStreamAttribute& attribute : xml.attributes()) {
                const QString name =
                    fieldOfAttribute.value(attribute.name().toString(), attribute.name().toString());
                const QString text = attribute.value().toString();
                const std::optional<QVariant> value = typedValue(types.value(name), text);
                // The current row is not in the list yet, hence the + 1.
                if (!value) RefuseAdoXmlValue(rowset.Rows.size() + 1, name, text);
                row.insert(name, *value);
            }
            rowset.Rows << row;
        }
    }
    // The loop also ends at a parse error, for example in a truncated file, so the rows count only
    // after this test. A file with columns but no rows is accepted.
    if (xml.hasError()) refuse(QStringLiteral("Dosya okunamadı"), xml.errorString());
    if (rowset.Columns.isEmpty()) refuse(QStringLiteral("Dosyada satır şeması yok"), FileName);
    return rowset;
}

namespace {

// Every value must take its field's kind before the first row is added.
void checkFieldKinds(const TAdoXmlRowset& Rowset, db::Dataset& DataSet)
{
    for (qsizetype line = 0; line < Rowset.Rows.size(); ++line) {
        const QVariantMap& row = Rowset.Rows.at(line);
        for (auto value = row.constBegin(); value != row.constEnd(); ++value) {
            const db::Field* field = DataSet.findField(value.key());
            // Columns the dataset lacks, and fields that are not data fields, are passed over by
            // the same rule as in AppendAdoXmlRows; the two conditions must stay alike.
            if (!field || !field->isDataField()) continue;
            try {
                // Called only to see whether it throws; the result is dropped and the dataset is
                // not changed.
                field->converted(value.value());
            } catch (const std::exception&) {
                RefuseAdoXmlValue(line + 1, value.key(), value.value().toString());
            }
        }
    }
}

} // namespace

void AppendAdoXmlRows(const TAdoXmlRowset& Rowset, db::Dataset& DataSet)
{
    // Finds unsuitable values while nothing has been added. A post can still fail later, for
    // example on a rule of the database.
    checkFieldKinds(Rowset, DataSet);
    int line = 0;
    for (const QVariantMap& row : Rowset.Rows) {
        ++line;
        DataSet.append();
        try {
            for (auto value = row.constBegin(); value != row.constEnd(); ++value)
                if (db::Field* field = DataSet.findField(value.key()); field && field->isDataField())
                    field->setValue(value.value());
            DataSet.post();
        } catch (const std::exception& e) {
            // Only the failed row is cancelled here, and only if the dataset is still in edit
            // mode; rows posted before it are not taken back by this method.
            if (DataSet.isEditing()) DataSet.cancel();
            refuse(
                QStringLiteral("Satır %1 aktarılamadı").replace(QLatin1String("%1"), QString::number(line)),
                QString::fromUtf8(e.what()));
        }
    }
}
