#include "platform/db/GuidText.h"

#include <array>

namespace db {

namespace {

// The value of each ASCII hex digit, -1 for every other ASCII character.
constexpr std::array<signed char, 128> HexDigits = [] {
    std::array<signed char, 128> digits{};
    digits.fill(-1);
    for (int c = 0; c < 10; ++c)
        digits[size_t('0' + c)] = char(c);
    for (int c = 0; c < 6; ++c)
        digits[size_t('a' + c)] = digits[size_t('A' + c)] = char(10 + c);
    return digits;
}();

// Where the 32 digits of "8-4-4-4-12" stand.
constexpr std::array<quint8, 32> DigitPositions = {0,  1,  2,  3,  4,  5,  6,  7,  9,  10, 11,
                                                   12, 14, 15, 16, 17, 19, 20, 21, 22, 24, 25,
                                                   26, 27, 28, 29, 30, 31, 32, 33, 34, 35};

int hexValue(QChar c)
{
    return c.unicode() < HexDigits.size() ? HexDigits[c.unicode()] : -1;
}

} // namespace

QString guidText(const QUuid& guid)
{
    return guid.toString(QUuid::WithBraces).toUpper();
}

QString newGuidText()
{
    return guidText(QUuid::createUuid());
}

QUuid parseGuidText(const QString& text)
{
    // Read in place (report trees parse one per row): an optional brace on
    // either side of 8-4-4-4-12 hex digits.
    QStringView digits = QStringView(text).trimmed();
    if (digits.startsWith(u'{')) digits = digits.mid(1);
    if (digits.endsWith(u'}')) digits.chop(1);
    if (digits.size() != 36 || digits[8] != u'-' || digits[13] != u'-' || digits[18] != u'-' ||
        digits[23] != u'-')
        return {};
    uchar bytes[16];
    for (size_t b = 0; b < 16; ++b) {
        const int high = hexValue(digits[DigitPositions[2 * b]]);
        const int low = hexValue(digits[DigitPositions[2 * b + 1]]);
        if ((high | low) < 0) return {};
        bytes[b] = uchar(high << 4 | low);
    }
    return QUuid(uint(bytes[0]) << 24 | uint(bytes[1]) << 16 | uint(bytes[2]) << 8 | bytes[3],
                 ushort(bytes[4] << 8 | bytes[5]), ushort(bytes[6] << 8 | bytes[7]), bytes[8], bytes[9],
                 bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
}

} // namespace db
