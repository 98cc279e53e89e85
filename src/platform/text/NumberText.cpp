/*
 * Checks the text against two patterns, rewrites it with "." as decimal separator, and converts it
 * in the C locale, whatever the machine's locale.
 */
#include "platform/text/NumberText.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace text {

std::optional<double> numberFromText(const QString& Text)
{
    static const QRegularExpression plain(
        QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)([eE][+-]?\\d+)?$"));
    static const QRegularExpression grouped(
        QStringLiteral("^[+-]?\\d{1,3}(\\.\\d{3})+(,\\d*)?([eE][+-]?\\d+)?$"));
    QString number = Text.trimmed();
    // The plain form is tried first, so "1.234" is 1.234, while "1.234,5" matches only the grouped
    // form and becomes 1234.5.
    if (!plain.match(number).hasMatch()) {
        if (!grouped.match(number).hasMatch()) return std::nullopt;
        number.remove(QLatin1Char('.'));
    }
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(number, &ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

} // namespace text
