/*
 * Converts numbers, booleans and base64 between C++ values and XML Schema text, independent of the
 * user's locale. The text parsers for numbers and booleans trim surrounding whitespace first, and
 * all parsers throw ConversionError instead of returning a default.
 */
#include "platform/soap/values/ValueText_p.h"

#include "platform/soap/ConversionError.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace soap::detail {

QString doubleToText(double value)
{
    if (std::isnan(value)) return QStringLiteral("NaN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // QString::number is locale-independent: always "." and no grouping.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// The special values are matched first, in their exact schema spelling.
double textToDouble(const QString& text)
{
    const QString t = text.trimmed();
    if (t == QLatin1String("INF") || t == QLatin1String("+INF"))
        return std::numeric_limits<double>::infinity();
    if (t == QLatin1String("-INF")) return -std::numeric_limits<double>::infinity();
    if (t == QLatin1String("NaN")) return std::numeric_limits<double>::quiet_NaN();
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    // The C locale would read "1,234" as a grouped 1234, which the schema does not allow, so a
    // comma is refused even when the conversion succeeded.
    if (!ok || t.contains(QLatin1Char(',')) || t.startsWith(QLatin1String("inf"), Qt::CaseInsensitive) ||
        t.contains(QLatin1String("nan"), Qt::CaseInsensitive))
        throw ConversionError(QStringLiteral("\"%1\" is not a valid xsd:double").arg(text));
    return v;
}

QString boolToText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

bool textToBool(const QString& text)
{
    const QString t = text.trimmed();
    if (t == QLatin1String("true") || t == QLatin1String("1")) return true;
    if (t == QLatin1String("false") || t == QLatin1String("0")) return false;
    throw ConversionError(QStringLiteral("\"%1\" is not a valid xsd:boolean").arg(text));
}

qint64 textToInteger(const QString& text, qint64 min, qint64 max, const char* typeName)
{
    const QString t = text.trimmed();
    bool ok = false;
    const qint64 v = (t.startsWith(QLatin1Char('+')) ? t.mid(1) : t).toLongLong(&ok, 10);
    // One leading plus is removed before parsing. "+-5" would then pass as -5 and "+ 5" as 5,
    // hence the two prefix tests. Text beyond the 64-bit range already fails in toLongLong; min
    // and max narrow it further, so 300 is refused with a max of 127.
    if (!ok || t.startsWith(QLatin1String("+-")) || t.startsWith(QLatin1String("+ ")) || v < min || v > max)
        throw ConversionError(
            QStringLiteral("\"%1\" is not a valid xsd:%2").arg(text, QString::fromLatin1(typeName)));
    return v;
}

QByteArray textToBytes(const QString& text)
{
    QByteArray compact = text.toLatin1();
    // Base64 in XML may be wrapped over several lines. The strict decoder below stops at
    // characters outside its alphabet, so the whitespace has to go first.
    compact.replace(' ', "").replace('\n', "").replace('\r', "").replace('\t', "");
    auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) throw ConversionError(QStringLiteral("invalid base64 content"));
    return *decoded;
}

} // namespace soap::detail
