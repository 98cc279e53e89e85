/*
 * Converts property values to text and back by way of Qt's meta-object data, so no class needs
 * code of its own. The two directions must stay in step: a form written by propertyText has to be
 * accepted by setPropertyFromText.
 */
#include "platform/report/serialization/PropertyText.h"

#include "platform/text/NumberText.h"

#include <QColor>
#include <QMetaEnum>
#include <QObject>

namespace report {

namespace {

// Reads the variant's storage directly, so the enumeration must be stored as an int.
int enumValue(const QVariant& v)
{
    return *static_cast<const int*>(v.constData());
}

// Alpha is written only when it matters: opaque red is #ff0000, the same red with alpha 128 is
// #80ff0000.
QString colorText(const QColor& c)
{
    return c.alpha() == 255 ? c.name(QColor::HexRgb) : c.name(QColor::HexArgb);
}

} // namespace

QList<QMetaProperty> designProperties(const QObject* object)
{
    QList<QMetaProperty> result;
    const QMetaObject* meta = object->metaObject();
    // Indexes run from the base class down, so starting at QObject's count skips its properties
    // and keeps those of the classes between.
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i)
        result.append(meta->property(i));
    return result;
}

QString propertyText(const QObject* object, const QMetaProperty& property)
{
    QVariant v = property.read(object);
    if (property.isEnumType()) {
        QMetaEnum e = property.enumerator();
        if (e.isFlag()) return QString::fromLatin1(e.valueToKeys(enumValue(v)));
        return QString::fromLatin1(e.valueToKey(enumValue(v)));
    }
    switch (property.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
        // Uses the fewest digits that still read back as the same double, so 0.1 stays 0.1.
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QColor:
        return colorText(v.value<QColor>());
    case QMetaType::QByteArray:
        return QString::fromLatin1(v.toByteArray().toBase64());
    default:
        return v.toString();
    }
}

bool setPropertyFromText(QObject* object, const QMetaProperty& property, const QString& text)
{
    QVariant v;
    bool ok = true;
    if (property.isEnumType()) {
        QMetaEnum e = property.enumerator();
        QByteArray keys = text.trimmed().toLatin1();
        // Empty text for flags means none set and skips the key lookup. An unknown key clears ok.
        int value = e.isFlag() ? (keys.isEmpty() ? 0 : e.keysToValue(keys.constData(), &ok))
                               : e.keyToValue(keys.constData(), &ok);
        if (!ok) return false;
        v = QVariant(property.metaType(), &value);
    } else {
        switch (property.typeId()) {
        case QMetaType::Bool: {
            QString t = text.trimmed().toLower();
            if (t != QLatin1String("true") && t != QLatin1String("false")) return false;
            v = t == QLatin1String("true");
            break;
        }
        case QMetaType::Double: {
            const std::optional<double> number = text::numberFromText(text);
            ok = number.has_value();
            if (ok) v = *number;
            break;
        }
        case QMetaType::Int:
            v = text.trimmed().toInt(&ok);
            break;
        case QMetaType::QColor: {
            QColor c = QColor::fromString(text.trimmed());
            ok = c.isValid();
            v = c;
            break;
        }
        case QMetaType::QByteArray: {
            // Without this option Qt skips illegal characters, and damaged text would pass as
            // shorter data.
            auto decoded =
                QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            ok = bool(decoded);
            v = decoded.decoded;
            break;
        }
        default:
            v = text;
        }
    }
    // Text that failed to convert never reaches write, so the object keeps its old value. A write
    // that Qt refuses also gives false.
    return ok && property.write(object, v);
}

} // namespace report
