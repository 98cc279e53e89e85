/*
 * Turns a double into decimal digits and an exponent, rounds those digits and lays them out for
 * display. Infinities and NaN have to be handled first, through formatNonFinite; after that come
 * fromDouble, a rounding method and the digit readers. Rounding works on the digit string, so the
 * binary error of the double does not tip a decimal half the wrong way.
 */
#include "platform/text/DecimalNumber_p.h"

#include <charconv>
#include <cmath>

namespace text::detail {

DecimalNumber DecimalNumber::fromDouble(double value)
{
    DecimalNumber d;
    d.negative = std::signbit(value);
    if (value == 0 || !std::isfinite(value)) {
        // Negative zero loses its sign here. An infinity has no digits either, so isZero is true
        // for it too.
        d.negative = d.negative && value != 0;
        return d;
    }
    char buffer[64];
    // Without a precision, to_chars gives the shortest form that reads back as the same double.
    // 1.005 becomes 1.005e+00, so digits is 1005 and exponent is 1, because the point sits before
    // the first digit.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::abs(value), std::chars_format::scientific);
    const std::string text(buffer, result.ptr);
    const auto e = text.find('e');
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.') d.digits += text[i];
    }
    d.exponent = std::stoi(text.substr(e + 1)) + 1;
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

void DecimalNumber::roundToSignificant(int count)
{
    if (count >= int(digits.size())) return;
    if (count < 0) {
        digits.clear();
    } else {
        const bool up = digits[count] >= '5';
        digits.resize(count);
        if (up) {
            int i = count - 1;
            while (i >= 0 && digits[i] == '9')
                digits[i--] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                // Either all kept digits were 9 or none were kept. 9.99 at one decimal goes from
                // 99 to 00 to 100 with exponent 2, which is 10; 0.007 at two decimals keeps no
                // digit and becomes 0.01.
                digits.insert(digits.begin(), '1');
                ++exponent;
            }
        }
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
    }
    if (digits.empty()) {
        negative = false;
        exponent = 0;
    }
}

void DecimalNumber::roundToDecimals(int decimals)
{
    roundToSignificant(exponent + decimals);
}

std::string DecimalNumber::integerDigits() const
{
    if (exponent <= 0) return {};
    std::string result = digits.substr(0, std::min<std::size_t>(exponent, digits.size()));
    result.resize(exponent, '0');
    return result;
}

std::string DecimalNumber::fractionDigits(int count) const
{
    std::string result;
    for (int i = 0; i < count; ++i) {
        // A negative index stands for a zero between the point and the first digit: 0.05 has
        // digits 5 and exponent -1, so three places give 050.
        const int index = exponent + i;
        result += index >= 0 && index < int(digits.size()) ? digits[index] : '0';
    }
    return result;
}

QString groupThousands(const std::string& integerDigits, QChar separator)
{
    QString result;
    const int n = int(integerDigits.size());
    for (int i = 0; i < n; ++i) {
        result += QChar(integerDigits[i]);
        const int left = n - 1 - i;
        if (left > 0 && left % 3 == 0) result += separator;
    }
    return result;
}

QString formatNonFinite(double value)
{
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    return {};
}

QString formatGeneral(double value, int precision, const FormatSettings& fs)
{
    if (!std::isfinite(value)) return formatNonFinite(value);
    DecimalNumber d = DecimalNumber::fromDouble(value);
    d.roundToSignificant(precision);
    if (d.isZero()) return QStringLiteral("0");
    QString result = d.negative ? QStringLiteral("-") : QString();
    if (d.exponent > precision || d.exponent < -3) {
        result += QChar(d.digits[0]);
        if (d.digits.size() > 1) result += fs.decimalSeparator + QString::fromStdString(d.digits.substr(1));
        result += u'E' + QString::number(d.exponent - 1);
        return result;
    }
    const std::string integer = d.integerDigits();
    // For whole numbers the count is zero or negative, which yields no fraction: 1200 has two
    // digits and exponent 4.
    const std::string fraction = d.fractionDigits(int(d.digits.size()) - d.exponent);
    result += integer.empty() ? QStringLiteral("0") : QString::fromStdString(integer);
    if (!fraction.empty()) result += fs.decimalSeparator + QString::fromStdString(fraction);
    return result;
}

} // namespace text::detail
