/*
 * Prints a balance without its sign and adds a mark for its side.
 */
#include "core/util/AccountingHelpers.h"

#include "platform/text/DelphiFormat.h"

#include <cmath>

void FormatBalanceBA(int Decimals, QString& Result, double Amount)
{
    const int places = std::max(0, Decimals);
    const QString format =
        places == 0 ? QStringLiteral("#,##0") : QStringLiteral("#,##0.") + QString(places, QLatin1Char('0'));
    const double scale = std::pow(10.0, places);
    // The mark follows the rounded value so that it agrees with the printed digits: -0.004 with
    // two places scales to -0.4, rounds to zero and is shown as zero with " (-)", not " (A)".
    const double rounded = std::round(Amount * scale);
    const QString mark = rounded > 0   ? QStringLiteral(" (B)")
                         : rounded < 0 ? QStringLiteral(" (A)")
                                       : QStringLiteral(" (-)");
    Result =
        text::formatFloat(format, rounded == 0 ? 0.0 : std::fabs(Amount), text::FormatSettings::turkish()) +
        mark;
}
