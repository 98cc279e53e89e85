/*
 * Converts texts and numbers to fixed forms: comparison keys, numbers independent of the locale,
 * single-line values and shortened values. Each function works on its arguments alone and returns
 * a new string.
 */
#include "core/util/TextUtils.h"

#include <cmath>

namespace {

constexpr int GeneralPrecision = 15;

QChar foldTurkishLetter(QChar c)
{
    switch (c.unicode()) {
    case u'ç':
        return u'c';
    case u'Ç':
        return u'C';
    case u'ş':
        return u's';
    case u'Ş':
        return u'S';
    case u'ı':
        return u'i';
    case u'İ':
        return u'I';
    case u'ğ':
        return u'g';
    case u'Ğ':
        return u'G';
    case u'ü':
        return u'u';
    case u'Ü':
        return u'U';
    case u'ö':
        return u'o';
    case u'Ö':
        return u'O';
    default:
        return c;
    }
}

QChar asciiUpper(QChar c)
{
    return (c >= u'a' && c <= u'z') ? QChar(c.unicode() - (u'a' - u'A')) : c;
}

} // namespace

QString FoldTurkishChars(const QString& Text)
{
    const QString trimmed = Text.trimmed();
    QString folded;
    folded.reserve(trimmed.size());
    // Folding must come before upper-casing: "ç" becomes "c" and then "C", while the other order
    // would leave a small "c". " &Çıkış " gives "CIKIS". Trimming is done before "&" is dropped,
    // so a blank right after a leading "&" stays.
    for (QChar c : trimmed)
        if (c != u'&') folded += asciiUpper(foldTurkishLetter(c));
    return folded;
}

// Fixed notation while the decimal exponent (value = 0.ddd x 10^e) lies in
// -3..15, scientific ("1.5E20", "1E-5") otherwise, trailing zeros dropped.
QString FloatToStrDot(double Value)
{
    // These values have no digits and exponent to split below. The test for zero also catches
    // negative zero, which gives "0" without a sign.
    if (std::isnan(Value)) return QStringLiteral("NAN");
    if (std::isinf(Value)) return Value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (Value == 0) return QStringLiteral("0");

    // "-d.dddddddddddddde+XX": 15 significant digits, rounded once.
    const QString scientific = QString::number(Value, 'e', GeneralPrecision - 1);
    // 1234.5 arrives as "1.23450000000000e+03": exponent10 is 3, the digits shrink to "12345",
    // decimalExponent is 4, and the point goes after the fourth digit.
    const qsizetype ePos = scientific.indexOf(u'e');
    const int exponent10 = scientific.mid(ePos + 1).toInt();
    QString mantissa = scientific.left(ePos);
    const bool negative = mantissa.startsWith(u'-');
    if (negative) mantissa.remove(0, 1);
    QString digits = mantissa.remove(u'.');
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);

    const int decimalExponent = exponent10 + 1;
    QString result;
    // The limits in numbers: 0.0001 has decimalExponent -3 and stays "0.0001", 0.00001 has -4 and
    // becomes "1E-5"; 1E14 is written out with its zeros, 1E15 has 16 and stays "1E15".
    if (decimalExponent > GeneralPrecision || decimalExponent < -3) {
        result = digits.left(1);
        if (digits.size() > 1) result += u'.' + digits.mid(1);
        result += u'E' + QString::number(exponent10);
    } else if (decimalExponent <= 0) {
        result = QStringLiteral("0.") + QString(-decimalExponent, u'0') + digits;
    } else if (digits.size() <= decimalExponent) {
        result = digits + QString(decimalExponent - digits.size(), u'0');
    } else {
        result = digits.left(decimalExponent) + u'.' + digits.mid(decimalExponent);
    }
    return negative ? u'-' + result : result;
}

QString SingleLineIniValue(const QString& Text)
{
    QString value = Text;
    // The pair "\r\n" goes first; otherwise one line break would become two blanks.
    value.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
    return value;
}

QString ShortenedForMessage(const QString& Value, int MaxLength)
{
    if (Value.size() <= MaxLength) return Value;
    // The "…" takes one character of the limit. With 160, the head gets 79 and the tail 80, which
    // makes 160 together.
    const int head = (MaxLength - 1) / 2;
    const int tail = MaxLength - 1 - head;
    return Value.left(head) + QChar(0x2026) + Value.right(tail);
}
