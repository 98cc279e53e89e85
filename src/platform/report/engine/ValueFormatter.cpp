/*
 * Produces the text for one expression value from its display format. Hidden zeros, nulls and
 * values without a format are settled first; the others go to the formatter for the format's kind,
 * with the format's separators laid over the locale. A value that does not suit the kind falls
 * back to its plain text, while a bad format text is raised as an ExpressionError.
 */
#include "platform/report/engine/ValueFormatter.h"

#include "platform/report/ReportError.h"
#include "platform/report/expressions/Value.h"
#include "platform/report/model/DisplayFormat.h"
#include "platform/text/DelphiFormat.h"

namespace report {

namespace {

// Works on a copy, so the caller's settings stay unchanged. Only the first character of each
// separator counts, and an empty one keeps the locale's.
text::FormatSettings withSeparators(const text::FormatSettings& fs, const DisplayFormat& format)
{
    text::FormatSettings out = fs;
    if (!format.decimalSeparator().isEmpty()) out.decimalSeparator = format.decimalSeparator().at(0);
    if (!format.thousandSeparator().isEmpty()) out.thousandSeparator = format.thousandSeparator().at(0);
    return out;
}

// The conversion letter of the first "%" directive ("%2.2n" -> 'n').
QChar conversionOf(const QString& formatText)
{
    qsizetype i = formatText.indexOf(QLatin1Char('%'));
    if (i < 0) return {};
    // Digits, dots and signs between the "%" and the letter are stepped over.
    for (++i; i < formatText.size(); ++i)
        if (formatText.at(i).isLetter()) return formatText.at(i).toLower();
    return {};
}

QString formatNumber(const QVariant& value, const QString& formatText, const text::FormatSettings& fs)
{
    // Without a "%" the text is a FormatFloat picture such as "0.00".
    if (!formatText.contains(QLatin1Char('%')))
        return text::formatFloat(formatText, value::toDouble(value), fs);
    QChar conversion = conversionOf(formatText);
    // The argument is converted to suit the letter, so a fractional field can be printed with "%d"
    // and a whole one with "%2.2n".
    bool integral =
        conversion == QLatin1Char('d') || conversion == QLatin1Char('u') || conversion == QLatin1Char('x');
    QVariant arg = integral ? QVariant(value::toInteger(value)) : QVariant(value::toDouble(value));
    return text::format(formatText, {arg}, fs);
}

QString formatBoolean(const QVariant& value, const QString& formatText, const text::FormatSettings& fs)
{
    // The false text comes first: "No,Yes" prints "No" for false. Anything but exactly two parts
    // is ignored and the plain text is used.
    QStringList texts = formatText.split(QLatin1Char(','));
    if (texts.size() != 2) return value::toText(value, fs);
    return value::toBool(value) ? texts.at(1) : texts.at(0);
}

} // namespace

QString formatDisplayValue(const QVariant& value, const DisplayFormat* format, bool hideZeros,
                           const text::FormatSettings& fs)
{
    // Only numbers are hidden; a text "0" still prints.
    if (hideZeros && value::isNumber(value) && value.toDouble() == 0) return {};
    if (!format || format->formatString().isEmpty() || value::isNull(value)) return value::toText(value, fs);
    const text::FormatSettings settings = withSeparators(fs, *format);
    try {
        switch (format->kind()) {
        case DisplayKind::Numeric:
            if (value::isNumber(value)) return formatNumber(value, format->formatString(), settings);
            break;
        case DisplayKind::DateTime:
            if (value::isDateTime(value) || value::isNumber(value))
                return text::formatDateTime(format->formatString(), value::toDateTime(value), settings);
            break;
        case DisplayKind::Boolean:
            return formatBoolean(value, format->formatString(), settings);
        case DisplayKind::Text:
            break;
        }
    } catch (const text::FormatError& e) {
        throw ExpressionError(QStringLiteral("Display format '%1': %2")
                                  .arg(format->formatString(), QString::fromStdString(e.what())));
    }
    // Reached by text formats and by values that do not suit the kind. The format's separators
    // still apply here, unlike in the early return above.
    return value::toText(value, settings);
}

} // namespace report
