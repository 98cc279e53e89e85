/*
 * Turns a double into text by a Delphi-style pattern. formatFloat splits the pattern, picks a
 * section by the value's sign, and lets Section's constructor scan it into tokens and placeholder
 * counts. digitsFor rounds the decimal value to those counts and yields padded and trimmed digit
 * strings, which render lays over the tokens with the separators from FormatSettings. Whether the
 * value counts as zero is judged on the rounded digits, so digitsFor has to run before the final
 * section is known.
 */
#include "platform/text/DecimalNumber_p.h"
#include "platform/text/DelphiFormat.h"

#include <QList>
#include <cmath>

namespace text {
namespace {

using detail::DecimalNumber;

// One section of a FormatFloat pattern, scanned once.
struct Section
{
    enum class Kind
    {
        Literal,
        IntDigit,
        FracDigit,
        Point,
        Exponent
    };
    struct Token
    {
        Kind kind;
        QString text; // literal text, or the exponent letter
        bool plusSign = false;
        int exponentDigits = 0;
    };

    QList<Token> tokens;
    int intPlaceholders = 0;
    int fracPlaceholders = 0;
    int minIntDigits = 0;  // from the first "0" before the point
    int minFracDigits = 0; // up to the last "0" after the point
    bool thousands = false;
    bool scientific = false;

    explicit Section(const QString& text);
};

Section::Section(const QString& text)
{
    int firstIntZero = -1;
    bool afterPoint = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'"' || c == u'\'') {
            qsizetype close = text.indexOf(c, i + 1);
            // An unclosed quote takes the rest of the pattern as literal text and ends the scan.
            if (close < 0) close = text.size();
            tokens.append({Kind::Literal, text.mid(i + 1, close - i - 1)});
            i = close;
        } else if (c == u'0' || c == u'#') {
            if (afterPoint) {
                ++fracPlaceholders;
                // Overwritten at each "0", so the last one decides: "0.0#0#" ends with 3 of 4
                // places forced.
                if (c == u'0') minFracDigits = fracPlaceholders;
                tokens.append({Kind::FracDigit, {}});
            } else {
                if (c == u'0' && firstIntZero < 0) firstIntZero = intPlaceholders;
                ++intPlaceholders;
                tokens.append({Kind::IntDigit, {}});
            }
        } else if (c == u'.') {
            // Only the first point becomes a token; a later one is dropped, and the placeholders
            // after it go on counting as fraction.
            if (!afterPoint) tokens.append({Kind::Point, {}});
            afterPoint = true;
        } else if (c == u',') {
            // Where the comma stands does not matter: one anywhere outside quotes groups the whole
            // integer part.
            thousands = true;
        } else if ((c == u'E' || c == u'e') && !scientific && i + 1 < text.size() &&
                   (text.at(i + 1) == u'+' || text.at(i + 1) == u'-')) {
            Token exponent{Kind::Exponent, QString(c), text.at(i + 1) == u'+'};
            i += 2;
            while (i < text.size() && text.at(i) == u'0') {
                // Zeros past the fourth are still consumed here, or they would be scanned as digit
                // placeholders.
                if (exponent.exponentDigits < 4) ++exponent.exponentDigits;
                ++i;
            }
            // Steps back onto the last consumed character, because the loop's own ++i moves past
            // it.
            --i;
            tokens.append(exponent);
            scientific = true;
        } else {
            tokens.append({Kind::Literal, QString(c)});
        }
    }
    // A "#" after the first "0" forces a digit too: "#,##0" has 4 placeholders and firstIntZero 3,
    // giving 1, while "0##" gives 3 - 0 = 3.
    if (firstIntZero >= 0) minIntDigits = intPlaceholders - firstIntZero;
}

// The digits a section shows for one value.
struct Digits
{
    std::string integer;
    std::string fraction;
    QString exponent;
};

// Drops trailing zeros that only "#" placeholders would show: "50" with minDigits 1 becomes "5",
// with minDigits 2 it stays.
void trimFraction(std::string& fraction, int minDigits)
{
    while (int(fraction.size()) > minDigits && fraction.back() == '0')
        fraction.pop_back();
}

Digits fixedDigits(const DecimalNumber& d, const Section& s)
{
    Digits out;
    out.integer = d.integerDigits();
    if (int(out.integer.size()) < s.minIntDigits)
        out.integer.insert(0, s.minIntDigits - out.integer.size(), '0');
    out.fraction = d.fractionDigits(s.fracPlaceholders);
    trimFraction(out.fraction, s.minFracDigits);
    return out;
}

Digits scientificDigits(DecimalNumber d, const Section& s, const Section::Token& exponentToken)
{
    const int significant = std::max(1, s.intPlaceholders + s.fracPlaceholders);
    // Rounding comes before the shift is taken, since a carry such as 9.996 to 10.0 raises the
    // exponent.
    d.roundToSignificant(significant);
    // Leaves d.exponent equal to s.intPlaceholders, so the integer part fills its placeholders:
    // exponent 5 with one placeholder gives a shift of 4, shown as "E+04" under "0.00E+00". Zero
    // has no magnitude to shift and shows exponent 0.
    const int shift = d.isZero() ? 0 : d.exponent - s.intPlaceholders;
    d.exponent -= shift;
    Digits out;
    out.integer = d.integerDigits();
    out.integer.insert(0, std::max(0, s.intPlaceholders - int(out.integer.size())), '0');
    out.fraction = d.fractionDigits(s.fracPlaceholders);
    trimFraction(out.fraction, s.minFracDigits);
    out.exponent = exponentToken.text;
    if (shift < 0)
        out.exponent += u'-';
    else if (exponentToken.plusSign)
        out.exponent += u'+';
    // The sign is already written, so only the magnitude is padded; an exponent wider than its
    // zeros is not cut.
    out.exponent += QString::number(std::abs(shift)).rightJustified(exponentToken.exponentDigits, u'0');
    return out;
}

QString render(const Section& s, const Digits& digits, const FormatSettings& fs)
{
    QString out;
    const int n = int(digits.integer.size());
    const bool thousands = s.thousands && !s.scientific;
    const auto putIntDigit = [&](int index) {
        out += QChar(digits.integer[index]);
        // Groups are counted from the right: of seven digits, index 0 has 6 left and index 3 has 3
        // left, giving "1.234.567" with a "." separator.
        const int left = n - 1 - index;
        if (thousands && left > 0 && left % 3 == 0) out += fs.thousandSeparator;
    };
    int intIndex = 0;
    int fracIndex = 0;
    for (const Section::Token& token : s.tokens) {
        switch (token.kind) {
        case Section::Kind::Literal:
            out += token.text;
            break;
        case Section::Kind::IntDigit: {
            // The first placeholder takes every digit the pattern has no room for.
            const int index = n - s.intPlaceholders + intIndex;
            // With 5 digits and 2 placeholders the first index is 3, so digits 0 to 2 go out ahead
            // of it. With 1 digit and 4 placeholders the indexes run from -3 to 0, and the
            // negative ones print nothing.
            if (intIndex++ == 0) {
                for (int i = 0; i < index; ++i)
                    putIntDigit(i);
            }
            if (index >= 0) putIntDigit(index);
            break;
        }
        case Section::Kind::Point:
            // A pattern such as ".00" has no integer placeholder to carry the integer digits, so
            // they go out just before the point.
            if (s.intPlaceholders == 0) {
                for (int i = 0; i < n; ++i)
                    putIntDigit(i);
            }
            // The separator goes with the fraction: under "0.##" a 5 has its fraction trimmed away
            // and shows as "5".
            if (!digits.fraction.empty()) out += fs.decimalSeparator;
            break;
        case Section::Kind::FracDigit:
            if (fracIndex < int(digits.fraction.size())) out += QChar(digits.fraction[fracIndex]);
            ++fracIndex;
            break;
        case Section::Kind::Exponent:
            out += digits.exponent;
            break;
        }
    }
    return out;
}

// The pointer leads into s.tokens and holds only as long as s does. The scan makes at most one
// such token, as a second "E+" is read as literals and placeholders.
const Section::Token* exponentToken(const Section& s)
{
    for (const Section::Token& token : s.tokens) {
        if (token.kind == Section::Kind::Exponent) return &token;
    }
    return nullptr;
}

// Rounds the value as the section shows it.
Digits digitsFor(const DecimalNumber& value, const Section& s)
{
    if (const Section::Token* exponent = exponentToken(s)) return scientificDigits(value, s, *exponent);
    // Rounds a copy, because formatFloat still reads the sign and zero state of its own number
    // afterwards.
    DecimalNumber d = value;
    d.roundToDecimals(s.fracPlaceholders);
    return fixedDigits(d, s);
}

bool isZero(const Digits& digits)
{
    // An empty string passes as all zeros, so a fraction trimmed to nothing does not hide a zero.
    const auto allZero = [](const std::string& s) { return s.find_first_not_of('0') == std::string::npos; };
    return allZero(digits.integer) && allZero(digits.fraction);
}

// Splits at ";" outside quotes.
QStringList splitSections(const QString& format)
{
    QStringList sections{QString()};
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            sections.append(QString());
            continue;
        }
        // Quotes stay in the section text, since Section's constructor needs them to tell literals
        // from placeholders.
        sections.last() += c;
    }
    return sections;
}

} // namespace

// Positive;negative;zero. An empty or missing negative section takes the
// positive one with a leading "-"; a value that rounds to zero takes the zero
// section when there is one, and never shows a sign.
QString formatFloat(const QString& format, double value, const FormatSettings& fs)
{
    if (!std::isfinite(value)) return detail::formatNonFinite(value);
    const QStringList sections = splitSections(format);
    const QString& positive = sections.at(0);
    // value() gives an empty string for a section the pattern lacks, so missing and empty sections
    // act alike.
    const QString negative = sections.value(1);
    const QString zero = sections.value(2);
    if (positive.isEmpty() && negative.isEmpty() && zero.isEmpty())
        return detail::formatGeneral(value, 15, fs);

    DecimalNumber d = DecimalNumber::fromDouble(value);
    const bool useNegative = d.negative && !negative.isEmpty();
    const Section section(useNegative ? negative : positive);
    const Digits digits = digitsFor(d, section);
    // -0.004 under "0.00" rounds to all zeros and lands here, so it shows "0.00" without a sign.
    // The digits are worked out anew, as the zero section may have other placeholders.
    if (d.isZero() || isZero(digits)) {
        const Section zeroSection(zero.isEmpty() ? positive : zero);
        return render(zeroSection, digitsFor(DecimalNumber(), zeroSection), fs);
    }
    const QString text = render(section, digits, fs);
    // A negative section brings its own marking, such as parentheses, so "-" is added only when
    // the positive section stood in for it.
    return d.negative && !useNegative ? u'-' + text : text;
}

} // namespace text
