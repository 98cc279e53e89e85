#include "forms/list/AdoXmlRowset.h"

#include "core/messages/Translate.h"
#include "platform/db/dataset/Dataset.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <stdexcept>

namespace {

const QLatin1String SchemaNamespace("uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882");
const QLatin1String DataTypeNamespace("uuid:C2F41010-65B3-11d1-A29F-00AA00C14882");
const QLatin1String RowNamespace("#RowsetSchema");

[[noreturn]] void refuse(const QString& Text, const QString& Detail = {})
{
    QString message = Translate(Text);
    if (!Detail.isEmpty()) message += QStringLiteral(" : ") + Detail;
    throw std::runtime_error(message.toStdString());
}

// The value of an attribute by the schema's data type.
QVariant typedValue(const QString& Type, const QString& Text)
{
    static const QStringList integers = {"i1", "i2", "i4", "i8", "ui1", "ui2", "ui4", "ui8", "int"};
    static const QStringList decimals = {"number", "float", "r4", "r8", "fixed.14.4"};
    if (integers.contains(Type)) return Text.toLongLong();
    if (decimals.contains(Type)) return Text.toDouble();
    if (Type == QLatin1String("boolean"))
        return Text == QLatin1String("1") || Text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    if (Type.startsWith(QLatin1String("dateTime")) || Type == QLatin1String("date"))
        return QDateTime::fromString(Text.left(19), Qt::ISODate);
    return Text;
}

bool isBinaryForm(QFile& File)
{
    const QByteArray head = File.peek(64).trimmed();
    const QByteArray withoutBom = head.startsWith("\xEF\xBB\xBF") ? head.mid(3).trimmed() : head;
    return !withoutBom.startsWith('<');
}

} // namespace

TAdoXmlRowset ReadAdoXmlRowset(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly)) refuse(QStringLiteral("Dosya açılamadı"), FileName);
    if (file.size() > MaxAdoXmlFileBytes) refuse(QStringLiteral("Dosya çok büyük"), FileName);
    if (isBinaryForm(file))
        refuse(QStringLiteral(
            "Dosya ADO ikili (ADTG) biçiminde; yalnızca XML biçimindeki dosyalar okunabilir."));
    TAdoXmlRowset rowset;
    QHash<QString, QString> types;
    QXmlStreamReader xml(&file);
    QString column; // the attribute type being read
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isDTD()) refuse(QStringLiteral("Dosyada belge tipi tanımı (DTD) var"), FileName);
        if (xml.isEndElement() && xml.name() == QLatin1String("AttributeType")) column.clear();
        if (!xml.isStartElement()) continue;
        const QStringView ns = xml.namespaceUri();
        if (ns == SchemaNamespace && xml.name() == QLatin1String("AttributeType")) {
            column = xml.attributes().value(QLatin1String("name")).toString();
            rowset.Columns << column;
            types.insert(column, QStringLiteral("string"));
        } else if (ns == SchemaNamespace && xml.name() == QLatin1String("datatype") && !column.isEmpty()) {
            types[column] = xml.attributes().value(DataTypeNamespace, QLatin1String("type")).toString();
        } else if (ns == RowNamespace && xml.name() == QLatin1String("row")) {
            QVariantMap row;
            for (const QXmlStreamAttribute& attribute : xml.attributes()) {
                const QString name = attribute.name().toString();
                row.insert(name, typedValue(types.value(name), attribute.value().toString()));
            }
            rowset.Rows << row;
        }
    }
    if (xml.hasError()) refuse(QStringLiteral("Dosya okunamadı"), xml.errorString());
    if (rowset.Columns.isEmpty()) refuse(QStringLiteral("Dosyada satır şeması yok"), FileName);
    return rowset;
}

void AppendAdoXmlRows(const TAdoXmlRowset& Rowset, db::Dataset& DataSet)
{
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
            if (DataSet.isEditing()) DataSet.cancel();
            refuse(
                QStringLiteral("Satır %1 aktarılamadı").replace(QLatin1String("%1"), QString::number(line)),
                QString::fromUtf8(e.what()));
        }
    }
}
