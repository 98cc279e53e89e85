/*
 * Expands a Delphi-style format string against a list of variants. Formatter walks the string
 * once; at each "%" it parses a Spec, takes the next argument, converts it and pads the result to
 * the width. The argument position is shared state: "*" and the value both advance it, and an
 * explicit index moves it. Type checks are strict, and any mismatch leaves through fail as a
 * FormatError, so no partial text is returned.
 */
#include "platform/text/DecimalNumber_p.h"
#include "platform/text/DelphiFormat.h"

#include <cmath>
#include <limits>

namespace text {
namespace {

using detail::DecimalNumber;

// One parsed "%" item. A width or precision of -1 means none was given; precision 0 is a real
// value, which for %s yields an empty string.
struct Spec
{
    bool leftJustify = false;
    int width = -1;
    int precision = -1;
    QChar type;
};

[[noreturn]] void fail(const QString& format, const char* why)
{
    throw FormatError("Format '" + format.toStdString() + "' invalid or incompatible with argument: " + why);
}

bool isIntegerType(const QVariant& v)
{
    // Bool is not in the list, so %d refuses it. Char is left to isStringType, while SChar and
    // UChar count as numbers.
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isFloatType(const QVariant& v)
{
    const int id = v.metaType().id();
    // Integers are accepted too, so %f or %n can print an int argument; the reverse, %d with a
    // double, fails.
    return id == QMetaType::Double || id == QMetaType::Float || isIntegerType(v);
}

bool isStringType(const QVariant& v)
{
    const int id = v.metaType().id();
    return id == QMetaType::QString || id == QMetaType::QChar || id == QMetaType::QByteArray ||
           id == QMetaType::Char;
}

// Width in bits of a signed argument, for the unsigned and hex views of negatives.
bool is64Bit(const QVariant& v)
{
    const int id = v.metaType().id();
    return id == QMetaType::LongLong || id == QMetaType::ULongLong ||
           ((id == QMetaType::Long || id == QMetaType::ULong) && sizeof(long) == 8);
}

quint64 unsignedValue(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::ULongLong || v.metaType().id() == QMetaType::ULong)
        return v.toULongLong();
    const qint64 value = v.toLongLong();
    if (value >= 0 || is64Bit(v)) return quint64(value);
    // A negative value of a narrower type is cut to 32 bits before widening, so an int of -1
    // prints as FFFFFFFF with %x, while a 64-bit -1 prints sixteen F digits.
    return quint64(quint32(qint32(value)));
}

QString withMinDigits(QString digits, int precision)
{
    // Pads with zeros but does not shorten: longer numbers keep all their digits.
    return precision > 0 ? digits.rightJustified(precision, u'0') : digits;
}

QString fixed(double value, int decimals, bool thousands, const FormatSettings& fs)
{
    if (!std::isfinite(value)) return detail::formatNonFinite(value);
    DecimalNumber d = DecimalNumber::fromDouble(value);
    // Rounding comes before the sign is read, because a value that rounds to zero drops it: -0.001
    // at two decimals prints without a minus. With thousands, -1234.567 becomes 1,234.57 after a
    // minus, using the separators of fs.
    d.roundToDecimals(decimals);
    std::string integer = d.integerDigits();
    if (integer.empty()) integer = "0";
    QString text =
        thousands ? detail::groupThousands(integer, fs.thousandSeparator) : QString::fromStdString(integer);
    if (decimals > 0) text += fs.decimalSeparator + QString::fromStdString(d.fractionDigits(decimals));
    return d.negative ? u'-' + text : text;
}

// "-d.dddE+ddd" with precision significant digits.
QString exponent(double value, int precision, const FormatSettings& fs)
{
    if (!std::isfinite(value)) return detail::formatNonFinite(value);
    DecimalNumber d = DecimalNumber::fromDouble(value);
    d.roundToSignificant(precision);
    const int power = d.isZero() ? 0 : d.exponent - 1;
    // The power is saved first, then the point is moved behind the first digit so that the digit
    // readers return the mantissa. 1234.5 with precision 3 has digits 123 and power 3, giving
    // 1.23E+003 with a point as separator.
    d.exponent = 1;
    QString text = d.negative ? QStringLiteral("-") : QString();
    text += QString::fromStdString(d.integerDigits().empty() ? std::string("0") : d.integerDigits());
    if (precision > 1) text += fs.decimalSeparator + QString::fromStdString(d.fractionDigits(precision - 1));
    text += power < 0 ? QStringLiteral("E-") : QStringLiteral("E+");
    return text + QString::number(std::abs(power)).rightJustified(3, u'0');
}

QString currency(double value, int decimals, const FormatSettings& fs)
{
    QString amount = fixed(std::abs(value), decimals, true, fs);
    const QString& c = fs.currencyString;
    // Compared as formatted text, so an amount that rounds to zero uses the positive layout and
    // shows no minus or brackets.
    const bool negative = value < 0 && amount != fixed(0, decimals, true, fs);
    if (!negative) {
        switch (fs.currencyFormat) {
        case 1:
            return amount + c;
        case 2:
            return c + u' ' + amount;
        case 3:
            return amount + u' ' + c;
        default:
            return c + amount;
        }
    }
    // Indexed by negCurrFormat: "$" is replaced by the currency string, "1" by the amount, and
    // other characters are copied. Index 5, "-1$", puts the minus first and the currency string
    // last. The sign comes from the pattern because the amount was formatted from the absolute
    // value.
    static const char* const patterns[16] = {"($1)", "-$1",  "$-1",   "$1-",  "(1$)", "-1$",
                                             "1-$",  "1$-",  "-1 $",  "-$ 1", "1 $-", "$ 1-",
                                             "$ -1", "1- $", "($ 1)", "(1 $)"};
    QString text;
    for (const char* p = patterns[std::clamp(fs.negCurrFormat, 0, 15)]; *p; ++p) {
        if (*p == '$')
            text += c;
        else if (*p == '1')
            text += amount;
        else
            text += QChar(*p);
    }
    return text;
}

// Parses the format and hands out the arguments in order.
class Formatter
{
public:
    Formatter(const QString& format, const QVariantList& args, const FormatSettings& fs)
        : m_format(format), m_args(args), m_fs(fs)
    {
    }

    QString run();

private:
    Spec parseSpec(qsizetype& i);
    int parseNumber(qsizetype& i); // digits or "*"; -1 when there are none
    const QVariant& nextArg();
    QString convert(const Spec& spec, const QVariant& arg) const;

    // References to the caller's objects, so a Formatter must not outlive them; format() builds
    // and runs it in one expression.
    const QString& m_format;
    const QVariantList& m_args;
    const FormatSettings& m_fs;
    qsizetype m_argIndex = 0;
};

QString Formatter::run()
{
    QString out;
    for (qsizetype i = 0; i < m_format.size(); ++i) {
        const QChar c = m_format.at(i);
        if (c != u'%') {
            out += c;
            continue;
        }
        ++i;
        if (i < m_format.size() && m_format.at(i) == u'%') {
            out += u'%';
            continue;
        }
        // parseSpec leaves i on the type letter and the loop steps past it. It must run before
        // nextArg, since it may take "*" arguments that precede the value or move the position. A
        // lone "%" at the end fails there for want of a type.
        const Spec spec = parseSpec(i);
        QString text = convert(spec, nextArg());
        // The width is a minimum: longer text is not cut.
        if (spec.width > text.size())
            text = spec.leftJustify ? text.leftJustified(spec.width) : text.rightJustified(spec.width);
        out += text;
    }
    return out;
}

int Formatter::parseNumber(qsizetype& i)
{
    if (i < m_format.size() && m_format.at(i) == u'*') {
        ++i;
        const QVariant& arg = nextArg();
        if (!isIntegerType(arg)) fail(m_format, "'*' needs an integer");
        return int(arg.toLongLong());
    }
    int value = -1;
    while (i < m_format.size() && m_format.at(i).isDigit()) {
        value = std::max(value, 0) * 10 + m_format.at(i).digitValue();
        // Checked after each digit, which also keeps the multiplication by ten from overflowing
        // int.
        if (value > 100000) fail(m_format, "width or precision too large");
        ++i;
    }
    return value;
}

Spec Formatter::parseSpec(qsizetype& i)
{
    Spec spec;
    // The first number may be an index or a width, and only a following ":" tells which. In
    // "%1:-8.3f" the 1 selects the second argument, then "-", width 8 and precision 3 follow; in
    // "%8d" the 8 is already the width.
    int number = parseNumber(i);
    if (i < m_format.size() && m_format.at(i) == u':') {
        if (number < 0) fail(m_format, "missing index");
        // Later items without an index continue from here: after "%0:s" a plain "%s" takes the
        // second argument.
        m_argIndex = number;
        ++i;
        number = -1;
    }
    if (number < 0) {
        if (i < m_format.size() && m_format.at(i) == u'-') {
            spec.leftJustify = true;
            ++i;
        }
        number = parseNumber(i);
    }
    spec.width = number;
    if (i < m_format.size() && m_format.at(i) == u'.') {
        ++i;
        // A point without digits means precision 0, not the default.
        spec.precision = std::max(parseNumber(i), 0);
    }
    if (i >= m_format.size()) fail(m_format, "missing type");
    spec.type = m_format.at(i).toLower();
    return spec;
}

const QVariant& Formatter::nextArg()
{
    if (m_argIndex >= m_args.size()) fail(m_format, "too few arguments");
    return m_args.at(m_argIndex++);
}

QString Formatter::convert(const Spec& spec, const QVariant& arg) const
{
    const int precision = spec.precision;
    switch (spec.type.unicode()) {
    case u'd': {
        if (!isIntegerType(arg)) fail(m_format, "%d needs an integer");
        // Handled apart because values above the signed 64-bit maximum would not fit in
        // toLongLong.
        if (arg.metaType().id() == QMetaType::ULongLong)
            return withMinDigits(QString::number(arg.toULongLong()), precision);
        const qint64 value = arg.toLongLong();
        const QString digits =
            withMinDigits(QString::number(value < 0 ? -quint64(value) : quint64(value)), precision);
        return value < 0 ? u'-' + digits : digits;
    }
    case u'u':
        if (!isIntegerType(arg)) fail(m_format, "%u needs an integer");
        return withMinDigits(QString::number(unsignedValue(arg)), precision);
    case u'x':
        if (!isIntegerType(arg)) fail(m_format, "%x needs an integer");
        return withMinDigits(QString::number(unsignedValue(arg), 16).toUpper(), precision);
    case u's': {
        if (!isStringType(arg)) fail(m_format, "%s needs a string");
        const QString s = arg.toString();
        return precision >= 0 ? s.left(precision) : s;
    }
    case u'f':
    case u'n':
    case u'e':
    case u'g':
    case u'm':
        // The floating-point kinds share the argument check below; the second switch then formats
        // them, its default being "m".
        break;
    default:
        fail(m_format, "unknown type");
    }
    if (!isFloatType(arg)) fail(m_format, "a number is needed");
    const double value = arg.toDouble();
    switch (spec.type.unicode()) {
    case u'f':
        return fixed(value, precision < 0 ? 2 : std::min(precision, 18), false, m_fs);
    case u'n':
        return fixed(value, precision < 0 ? 2 : std::min(precision, 18), true, m_fs);
    case u'e':
        return exponent(value, precision < 0 ? 15 : std::clamp(precision, 1, 18), m_fs);
    case u'g':
        return detail::formatGeneral(value, precision < 0 ? 15 : std::clamp(precision, 1, 18), m_fs);
    default:
        return currency(value, precision < 0 ? m_fs.currencyDecimals : std::min(precision, 18), m_fs);
    }
}

} // namespace

QString format(const QString& format, const QVariantList& args, const FormatSettings& fs)
{
    return Formatter(format, args, fs).run();
}

} // namespace text
