// Descriptors of the built-in value types.
#include "platform/soap/values/TypeTraits.h"

#include "platform/soap/ConversionError.h"
#include "platform/soap/values/ValueText_p.h"

#include <limits>

namespace soap {

namespace {

// Views an untyped slot as a T without any check; the caller must pass the address of exactly the
// type that the descriptor stands for.
template <class T> T& at(void* p)
{
    return *static_cast<T*>(p);
}
template <class T> const T& at(const void* p)
{
    return *static_cast<const T*>(p);
}

// For types held by value: an empty string or a zero is still a value, not a null.
bool neverNull(const void*)
{
    return false;
}

// Builds the descriptor for one integer type. The static exists once per T, so kind and name count
// only on the first call for that T, and the returned reference stays valid and has a constant
// address.
template <class T> const TypeInfo& integerType(TypeKind kind, const char* name)
{
    static const TypeInfo info{kind,
                               name,
                               {neverNull, [](const void* p) { return QString::number(at<T>(p)); },
                                [](void* p, const QString& s) {
                                    // The limits of T go to the parser, for example 0 to 255 for
                                    // quint8, and the cast then narrows the result. The name is
                                    // fetched through typeOf because a lambda without captures
                                    // cannot use the name parameter.
                                    at<T>(p) = T(detail::textToInteger(s, std::numeric_limits<T>::min(),
                                                                       std::numeric_limits<T>::max(),
                                                                       typeOf<T>().name));
                                }}};
    return info;
}

// These values live in a unique_ptr<T>, and the slot passed in is that pointer, not the T. Null is
// an empty pointer, so the null test has to come before the text conversion, which dereferences
// it.
template <class T> const TypeInfo& lexicalType(TypeKind kind, const char* name)
{
    static const TypeInfo info{kind,
                               name,
                               {[](const void* p) { return !at<std::unique_ptr<T>>(p); },
                                [](const void* p) { return at<std::unique_ptr<T>>(p)->text(); },
                                [](void* p, const QString& s) {
                                    // The text is set on a fresh object and moved in last; if
                                    // setText throws, the slot keeps its old value.
                                    auto v = std::make_unique<T>();
                                    v->setText(s);
                                    at<std::unique_ptr<T>>(p) = std::move(v);
                                }}};
    return info;
}

} // namespace

// Written as an exclusion, so a kind added to TypeKind counts as simple until it is listed here.
bool isSimpleKind(TypeKind kind)
{
    return kind != TypeKind::RawXml && kind != TypeKind::Enum && kind != TypeKind::Class &&
           kind != TypeKind::Array;
}

template <> const TypeInfo& builtinType<QString>()
{
    static const TypeInfo info{TypeKind::String,
                               "string",
                               {neverNull, [](const void* p) { return at<QString>(p); },
                                [](void* p, const QString& s) { at<QString>(p) = s; }}};
    return info;
}

template <> const TypeInfo& builtinType<qint32>()
{
    return integerType<qint32>(TypeKind::Int, "int");
}
template <> const TypeInfo& builtinType<qint64>()
{
    return integerType<qint64>(TypeKind::Long, "long");
}
template <> const TypeInfo& builtinType<qint16>()
{
    return integerType<qint16>(TypeKind::Short, "short");
}
template <> const TypeInfo& builtinType<quint8>()
{
    return integerType<quint8>(TypeKind::UnsignedByte, "unsignedByte");
}

template <> const TypeInfo& builtinType<double>()
{
    static const TypeInfo info{TypeKind::Double,
                               "double",
                               {neverNull, [](const void* p) { return detail::doubleToText(at<double>(p)); },
                                [](void* p, const QString& s) { at<double>(p) = detail::textToDouble(s); }}};
    return info;
}

template <> const TypeInfo& builtinType<bool>()
{
    static const TypeInfo info{TypeKind::Boolean,
                               "boolean",
                               {neverNull, [](const void* p) { return detail::boolToText(at<bool>(p)); },
                                [](void* p, const QString& s) { at<bool>(p) = detail::textToBool(s); }}};
    return info;
}

template <> const TypeInfo& builtinType<XsDateTime>()
{
    return lexicalType<XsDateTime>(TypeKind::DateTime, "dateTime");
}
template <> const TypeInfo& builtinType<XsDate>()
{
    return lexicalType<XsDate>(TypeKind::Date, "date");
}
template <> const TypeInfo& builtinType<XsTime>()
{
    return lexicalType<XsTime>(TypeKind::Time, "time");
}
template <> const TypeInfo& builtinType<XsDuration>()
{
    return lexicalType<XsDuration>(TypeKind::Duration, "duration");
}
template <> const TypeInfo& builtinType<XsDecimal>()
{
    return lexicalType<XsDecimal>(TypeKind::Decimal, "decimal");
}

// Bytes travel as base64 text: the two bytes 01 02 are written as "AQI=". An empty array is
// written as empty text, not as null.
template <> const TypeInfo& builtinType<QByteArray>()
{
    static const TypeInfo info{
        TypeKind::Bytes,
        "base64Binary",
        {neverNull, [](const void* p) { return QString::fromLatin1(at<QByteArray>(p).toBase64()); },
         [](void* p, const QString& s) { at<QByteArray>(p) = detail::textToBytes(s); }}};
    return info;
}

// An invalid QVariant is the null value. Reading stores the plain text, so the original type is
// lost: an int 5 is written as "5" and comes back as the string "5".
template <> const TypeInfo& builtinType<QVariant>()
{
    static const TypeInfo info{TypeKind::Variant,
                               "anyType",
                               {[](const void* p) { return !at<QVariant>(p).isValid(); },
                                [](const void* p) {
                                    const QVariant& v = at<QVariant>(p);
                                    // Booleans and floating-point values use the same conversions
                                    // as the bool and double descriptors, so their text does not
                                    // depend on QVariant's own formatting.
                                    switch (v.typeId()) {
                                    case QMetaType::Bool:
                                        return detail::boolToText(v.toBool());
                                    case QMetaType::Double:
                                    case QMetaType::Float:
                                        return detail::doubleToText(v.toDouble());
                                    default:
                                        return v.toString();
                                    }
                                },
                                [](void* p, const QString& s) { at<QVariant>(p) = s; }}};
    return info;
}

// Raw XML has no text form, so the scalar conversions stay empty and access goes through the last
// pair of functions. The getter lends a pointer that the slot still owns, null if it is empty; the
// setter takes ownership and destroys the previous value.
template <> const TypeInfo& builtinType<XmlData>()
{
    static const TypeInfo info{
        TypeKind::RawXml,
        "anyType",
        {},
        {},
        nullptr,
        {[](const void* p) -> const XmlData* { return at<std::unique_ptr<XmlData>>(p).get(); },
         [](void* p, std::unique_ptr<XmlData> v) { at<std::unique_ptr<XmlData>>(p) = std::move(v); }}};
    return info;
}

} // namespace soap
