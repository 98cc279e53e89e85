// Decimal digits of a double, for formatters that round like Delphi: half
// away from zero on the shortest decimal form of the value (1.005 -> 1.01).
#pragma once

#include "platform/text/FormatSettings.h"

#include <QString>
#include <string>

namespace text::detail {

// value = 0.digits x 10^exponent; digits without leading or trailing zeros,
// empty for zero.
struct DecimalNumber
{
    bool negative = false;
    std::string digits;
    int exponent = 0;

    static DecimalNumber fromDouble(double value);

    bool isZero() const { return digits.empty(); }
    // Half away from zero; a value that rounds to zero loses its sign.
    void roundToDecimals(int decimals);
    void roundToSignificant(int count);

    // Digits left of the decimal point ("" below 1).
    std::string integerDigits() const;
    // The first count digits right of the decimal point, zero padded.
    std::string fractionDigits(int count) const;
};

// Thousands separator every three digits from the right.
QString groupThousands(const std::string& integerDigits, QChar separator);

// Delphi's general format: fixed when it fits in precision digits, otherwise
// "1,5E20"; trailing zeros dropped.
QString formatGeneral(double value, int precision, const FormatSettings& fs);

// "NAN", "INF" or "-INF" for values that are not finite, else empty.
QString formatNonFinite(double value);

} // namespace text::detail
