#include "core/util/PasswordScramble.h"

#include <stdexcept>

namespace {

// Each character is moved by a key that depends on its position, so equal
// characters do not give equal groups. The mapping must never change: stored
// passwords are read back with it.
constexpr int Range = 1000;

int keyAt(int position)
{
    return (position * 389 + 577) % Range;
}

bool isDigitGroup(QStringView group)
{
    for (QChar c : group)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

} // namespace

QString ScramblePassword(const QString& Password)
{
    QString digits;
    digits.reserve(Password.size() * 3);
    for (int i = 0; i < Password.size(); ++i) {
        const int code = Password[i].unicode();
        if (code >= Range)
            throw std::invalid_argument("the password holds a character that cannot be stored");
        digits += QString::number((code + keyAt(i)) % Range).rightJustified(3, QLatin1Char('0'));
    }
    return digits;
}

QString UnscramblePassword(const QString& Digits)
{
    QString password;
    for (qsizetype at = 0; at + 3 <= Digits.size(); at += 3) {
        const QStringView group = QStringView(Digits).mid(at, 3);
        if (!isDigitGroup(group)) continue;
        const int code = (group.toInt() - keyAt(int(at / 3)) + Range) % Range;
        password += QChar(code);
    }
    return password;
}
