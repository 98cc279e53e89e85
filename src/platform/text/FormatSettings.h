#pragma once

#include <QString>
#include <array>

namespace text {

// Locale data for the Delphi-compatible formatters: separators, default
// formats and day/month names. Passed explicitly; there is no global locale.
struct FormatSettings
{
    QChar decimalSeparator;
    QChar thousandSeparator;
    QChar dateSeparator;
    QChar timeSeparator;
    QString shortDateFormat;
    QString longDateFormat;
    QString shortTimeFormat;
    QString longTimeFormat;
    QString timeAMString;
    QString timePMString;
    QString currencyString;
    int currencyFormat = 0; // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
    int negCurrFormat = 0;  // Delphi's 0..15, e.g. 0 "($1)", 8 "-1 $"
    int currencyDecimals = 2;
    std::array<QString, 12> shortMonthNames;
    std::array<QString, 12> longMonthNames;
    std::array<QString, 7> shortDayNames; // Sunday first, as Delphi
    std::array<QString, 7> longDayNames;

    // Turkish: "," decimal, "." thousands, "dd.mm.yyyy", Turkish names.
    static const FormatSettings& turkish();
    // Invariant: "." decimal, "," thousands, English names.
    static const FormatSettings& invariant();
};

} // namespace text
