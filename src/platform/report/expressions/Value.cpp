#include "platform/report/expressions/Value.h"

#include "platform/report/ReportError.h"
#include "platform/text/DelphiDateTime.h"
#include "platform/text/DelphiFormat.h"
#include "platform/text/NumberText.h"
#include "platform/text/WallClock.h"

#include <cmath>
#include <limits>

namespace report::value {

namespace {

int typeId(const QVariant& v)
{
    return v.metaType().id();
}

ExpressionError notANumber(const QVariant& v)
{
    return ExpressionError(QStringLiteral("'%1' is not a number").arg(v.toString()));
}

QVariant fromDays(double days)
{
    return text::fromDelphiDateTime(days);
}

ExpressionError integerOverflow()
{
    return ExpressionError(QStringLiteral("Integer overflow"));
}

QVariant numeric(double d, bool integral)
{
    if (integral) return QVariant(static_cast<qlonglong>(d));
    return QVariant(d);
}

// Integer arithmetic wraps around on overflow, as 64-bit integers do.
qlonglong wrapped(quint64 bits)
{
    // The bits stay as they are: the largest integer plus 1 comes out as -9223372036854775808.
    // Callers add in quint64 because signed overflow is undefined in C++.
    return static_cast<qlonglong>(bits);
}

struct IntegerDivision
{
    qlonglong dividend;
    qlonglong divisor;
};

// Operands of div and mod: the divisor is not zero, and not -1 under the
// smallest integer (whose quotient has no 64-bit form).
IntegerDivision integerDivision(const QVariant& a, const QVariant& b)
{
    const qlonglong divisor = toInteger(b);
    if (divisor == 0) throw ExpressionError(QStringLiteral("Division by zero"));
    // Converted after the zero test, so a zero divisor is reported even when the dividend is no
    // number.
    const qlonglong dividend = toInteger(a);
    if (divisor == -1 && dividend == std::numeric_limits<qlonglong>::min()) throw integerOverflow();
    return {dividend, divisor};
}

} // namespace

bool isNull(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

bool isInteger(const QVariant& v)
{
    // Bool is not listed, so it takes the floating path in arithmetic: True + 1 is -1 + 1 = 0.0.
    switch (typeId(v)) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isNumber(const QVariant& v)
{
    int id = typeId(v);
    return isInteger(v) || id == QMetaType::Double || id == QMetaType::Float;
}

bool isDateTime(const QVariant& v)
{
    int id = typeId(v);
    return id == QMetaType::QDate || id == QMetaType::QTime || id == QMetaType::QDateTime;
}

bool isText(const QVariant& v)
{
    int id = typeId(v);
    return id == QMetaType::QString || id == QMetaType::QChar || id == QMetaType::QByteArray;
}

double toDouble(const QVariant& v)
{
    if (isNull(v)) return 0;
    if (isNumber(v)) return v.toDouble();
    switch (typeId(v)) {
    case QMetaType::Bool:
        // True counts as -1, the Delphi variant convention, so compare puts True before False.
        return v.toBool() ? -1 : 0;
    case QMetaType::QDate:
        return text::toDelphiDate(v.toDate());
    case QMetaType::QTime:
        // Fraction of a day: 06:00 is 21600000 / 86400000 = 0.25.
        return v.toTime().msecsSinceStartOfDay() / 86400000.0;
    case QMetaType::QDateTime:
        return text::toDelphiDateTime(v.toDateTime());
    default:
        break;
    }
    const std::optional<double> d = text::numberFromText(v.toString());
    if (!d) throw notANumber(v);
    return *d;
}

qlonglong toInteger(const QVariant& v)
{
    if (isInteger(v)) return v.toLongLong();
    // Rounds instead of cutting; in the default rounding mode halves go to the even neighbour, so
    // 2.5 gives 2 and 3.5 gives 4.
    double d = std::nearbyint(toDouble(v));
    // 2^63 is the first double past the integer range; NaN fails both tests.
    constexpr double limit = 9223372036854775808.0;
    if (!(d >= -limit && d < limit)) throw integerOverflow();
    return static_cast<qlonglong>(d);
}

bool toBool(const QVariant& v)
{
    if (isNull(v)) return false;
    if (typeId(v) == QMetaType::Bool) return v.toBool();
    if (isText(v)) {
        QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
        if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || s.isEmpty()) return false;
    }
    // Other text must parse as a number: "0" is false, "2" is true, and "abc" throws.
    return toDouble(v) != 0;
}

QDateTime toDateTime(const QVariant& v)
{
    if (typeId(v) == QMetaType::QDateTime) return text::wallClock(v.toDateTime());
    if (typeId(v) == QMetaType::QDate) return text::wallClock(v.toDate(), QTime(0, 0));
    // A time alone becomes a fraction and so lands on day zero, as does null, which counts as 0.
    return text::fromDelphiDateTime(toDouble(v));
}

QString toText(const QVariant& v, const text::FormatSettings& fs)
{
    if (isNull(v)) return {};
    switch (typeId(v)) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float: {
        double d = v.toDouble();
        // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 prints as 0.3.
        QString s = QString::number(d, 'g', 15);
        s.replace(QLatin1String("e+"), QLatin1String("E+")).replace(QLatin1String("e-"), QLatin1String("E-"));
        // Comes last, on the finished number text: with a comma as separator 1.5e+20 ends as
        // "1,5E+20".
        return s.replace(QLatin1Char('.'), fs.decimalSeparator);
    }
    case QMetaType::QDate:
        return text::formatDateTime(fs.shortDateFormat, text::wallClock(v.toDate(), QTime(0, 0)), fs);
    case QMetaType::QTime:
        return text::formatDateTime(fs.longTimeFormat, text::onDelphiZeroDate(v.toTime()), fs);
    case QMetaType::QDateTime:
        return text::formatDateTime(QStringLiteral("c"), v.toDateTime(), fs);
    default:
        return v.toString();
    }
}

QVariant add(const QVariant& a, const QVariant& b, const text::FormatSettings& fs)
{
    if (isNull(a) || isNull(b)) {
        // Null joins text as an empty string, so null + "a" is "a"; without a text operand the sum
        // is null.
        if (isText(a) || isText(b)) return toText(a, fs) + toText(b, fs);
        return {};
    }
    // Tested before dates and numbers, so 1 + "2" is "12", not 3.
    if (isText(a) || isText(b)) return toText(a, fs) + toText(b, fs);
    if (isDateTime(a) || isDateTime(b)) return fromDays(toDouble(a) + toDouble(b));
    if (isInteger(a) && isInteger(b)) return wrapped(quint64(a.toLongLong()) + quint64(b.toLongLong()));
    return toDouble(a) + toDouble(b);
}

QVariant subtract(const QVariant& a, const QVariant& b)
{
    if (isNull(a) || isNull(b)) return {};
    if (isDateTime(a) && isDateTime(b)) return toDouble(a) - toDouble(b);
    // Reached only when b is no date; the result stays a date-time. A number minus a date falls
    // through to the last line and gives a plain number.
    if (isDateTime(a)) return fromDays(toDouble(a) - toDouble(b));
    if (isInteger(a) && isInteger(b)) return wrapped(quint64(a.toLongLong()) - quint64(b.toLongLong()));
    return toDouble(a) - toDouble(b);
}

QVariant multiply(const QVariant& a, const QVariant& b)
{
    if (isNull(a) || isNull(b)) return {};
    if (isInteger(a) && isInteger(b)) return wrapped(quint64(a.toLongLong()) * quint64(b.toLongLong()));
    return toDouble(a) * toDouble(b);
}

QVariant divide(const QVariant& a, const QVariant& b)
{
    if (isNull(a) || isNull(b)) return {};
    double divisor = toDouble(b);
    if (divisor == 0) throw ExpressionError(QStringLiteral("Division by zero"));
    // The quotient is a double even for two integers: 7 / 2 is 3.5 and 6 / 3 is 2.0.
    return toDouble(a) / divisor;
}

QVariant intDivide(const QVariant& a, const QVariant& b)
{
    if (isNull(a) || isNull(b)) return {};
    // Both operands are rounded to integers first: 7.6 div 2 is 8 div 2 = 4, and a divisor of 0.4
    // becomes 0 and throws.
    const IntegerDivision d = integerDivision(a, b);
    return d.dividend / d.divisor;
}

QVariant modulo(const QVariant& a, const QVariant& b)
{
    if (isNull(a) || isNull(b)) return {};
    const IntegerDivision d = integerDivision(a, b);
    // The sign follows the dividend, as the quotient is cut towards zero: -7 div 2 is -3 and -7
    // mod 2 is -1.
    return d.dividend % d.divisor;
}

QVariant negate(const QVariant& a)
{
    if (isNull(a)) return {};
    // Negating the smallest integer wraps back to itself.
    if (isInteger(a)) return wrapped(0 - quint64(a.toLongLong()));
    return numeric(-toDouble(a), false);
}

int compare(const QVariant& a, const QVariant& b, const text::FormatSettings& fs)
{
    bool nullA = isNull(a), nullB = isNull(b);
    if (nullA || nullB) return nullA == nullB ? 0 : (nullA ? -1 : 1);
    bool numA = isNumber(a) || isDateTime(a) || typeId(a) == QMetaType::Bool;
    bool numB = isNumber(b) || isDateTime(b) || typeId(b) == QMetaType::Bool;
    if (numA && numB) {
        double x = toDouble(a), y = toDouble(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // A number against a text is compared as text: 10 sorts before "9" because "1" comes before
    // "9".
    int c = toText(a, fs).compare(toText(b, fs));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool equals(const QVariant& a, const QVariant& b, const text::FormatSettings& fs)
{
    return compare(a, b, fs) == 0;
}

} // namespace report::value
