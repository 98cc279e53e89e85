/*
 * Spells money amounts in Turkish words. AmountInWords splits the amount into lira and kuruş and
 * passes each to NumberToWords, which lays the number out as fifteen digits and hands them to
 * GroupToWords three at a time. The result grows from right to left, each higher group being put
 * in front of the words so far.
 */
#include "core/util/AmountInWords.h"

#include "platform/text/DelphiFormat.h"
#include "platform/text/TurkishText.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace {

// Index 0 stands for the digit 0, which is not spoken.
const std::array<QString, 10> kOnes = {"",     " bir",  " iki",  " üç",    " dört",
                                       " beş", " altı", " yedi", " sekiz", " dokuz"};
const std::array<QString, 10> kTens = {"",      " on",     " yirmi",  " otuz",   " kırk",
                                       " elli", " altmış", " yetmiş", " seksen", " doksan"};
// Has no leading blank because it attaches to the digit before it: " iki" and "yüz" give "
// ikiyüz".
const QString kHundred = QStringLiteral("yüz");
const QString kThousandAlone = QStringLiteral("Bin");
const QString kThousand = QStringLiteral(" bin");

// Higher groups from the left of the fifteen digits, after the thousands.
struct GroupName
{
    int offset;
    const char* name;
};
// In the fifteen digits, positions 0, 3 and 6 start these groups, 9 the thousands and 12 the last
// three digits. The lowest group is listed first because the loop prepends.
const std::array<GroupName, 3> kHigherGroups = {{{6, " milyon"}, {3, " milyar"}, {0, " trilyon"}}};

QString upperFirstLetter(const QString& text)
{
    if (text.isEmpty()) return text;
    return text::turkishUpper(text.at(0)) + text.mid(1);
}

} // namespace

// "215" gives " ikiyüz" + " on" + " beş". A first digit of 1 is spoken as "yüz" alone, without "
// bir". "000" and an empty text give an empty result, which NumberToWords uses to skip a group.
QString GroupToWords(const QString& ThreeDigits)
{
    if (ThreeDigits.size() > 3) throw std::invalid_argument("GroupToWords needs three digits");
    const QString digits = ThreeDigits.rightJustified(3, u'0');
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9') throw std::invalid_argument("GroupToWords needs three digits");
    }
    const int hundreds = digits.at(0).digitValue();
    QString words;
    if (hundreds >= 2)
        words = kOnes[hundreds] + kHundred;
    else if (hundreds == 1)
        words = kHundred;
    return words + kTens[digits.at(1).digitValue()] + kOnes[digits.at(2).digitValue()];
}

QString NumberToWords(double Value)
{
    // Written as a negated comparison so that NaN is turned away too.
    if (!(Value > 0) || !std::isfinite(Value)) return {};
    // Padding fixes the group positions; for a longer number, right(15) keeps only the last
    // fifteen digits.
    const QString s =
        text::formatFloat("0", Value, text::FormatSettings::invariant()).rightJustified(15, u'0').right(15);
    QString words = GroupToWords(s.mid(12, 3));

    const QString thousands = s.mid(9, 3);
    if (!GroupToWords(thousands).isEmpty()) {
        // A lone thousand reads "Bin" at the start and " bin" after a higher group.
        if (thousands.toInt() == 1)
            words = (s.left(9).toLongLong() > 0 ? kThousand : kThousandAlone) + words;
        else
            words = GroupToWords(thousands) + kThousand + words;
    }
    for (const GroupName& group : kHigherGroups) {
        const QString groupWords = GroupToWords(s.mid(group.offset, 3));
        if (!groupWords.isEmpty()) words = groupWords + QString::fromUtf8(group.name) + words;
    }
    return words;
}

QString AmountInWords(double Amount)
{
    double lira = std::trunc(Amount);
    double kurus = std::nearbyint((Amount - lira) * 100); // halves to even
    // Rounding can fill up a whole lira: 1.999 leaves 99.9 kuruş, which rounds to 100, so the
    // amount becomes 2 lira and 0 kuruş.
    if (kurus == 100) {
        lira += 1;
        kurus = 0;
    }
    QString text = NumberToWords(lira) + QStringLiteral(" TL");
    if (kurus > 0) text += u'-' + NumberToWords(kurus) + QStringLiteral(" KR");
    // Trimming comes first, as the leading blank would otherwise take the place of the letter to
    // be raised.
    return upperFirstLetter(text.trimmed());
}
