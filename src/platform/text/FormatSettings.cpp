/*
 * Builds the two fixed sets of locale data, Turkish and invariant, that callers pass to the
 * formatters. Each is filled once, on the first call of its function, and handed out by const
 * reference from then on, so the reference stays good until static objects are destroyed at exit.
 */
#include "platform/text/FormatSettings.h"

namespace text {

const FormatSettings& FormatSettings::turkish()
{
    // Initialisation of a function-local static is thread-safe, so first calls from several
    // threads still fill it once.
    static const FormatSettings fs = [] {
        FormatSettings s;
        s.decimalSeparator = u',';
        s.thousandSeparator = u'.';
        s.dateSeparator = u'.';
        s.timeSeparator = u':';
        s.shortDateFormat = QStringLiteral("dd.mm.yyyy");
        s.longDateFormat = QStringLiteral("d mmmm yyyy dddd");
        // Minutes are "nn", because "mm" means the month in these patterns.
        s.shortTimeFormat = QStringLiteral("hh:nn");
        s.longTimeFormat = QStringLiteral("hh:nn:ss");
        s.timeAMString = QStringLiteral("ÖÖ");
        s.timePMString = QStringLiteral("ÖS");
        s.currencyString = QStringLiteral("TL");
        // By the codes in the header, 3 and 8 put the symbol last after a blank: "1 TL" and "-1
        // TL".
        s.currencyFormat = 3;
        s.negCurrFormat = 8;
        s.currencyDecimals = 2;
        // These narrow literals become QStrings as UTF-8, so the source must stay in that
        // encoding. A list that is too short would still compile and leave the last names empty.
        s.shortMonthNames = {"Oca", "Şub", "Mar", "Nis", "May", "Haz",
                             "Tem", "Ağu", "Eyl", "Eki", "Kas", "Ara"};
        s.longMonthNames = {"Ocak",   "Şubat",   "Mart",  "Nisan", "Mayıs", "Haziran",
                            "Temmuz", "Ağustos", "Eylül", "Ekim",  "Kasım", "Aralık"};
        // Index 0 is Sunday, while QDate::dayOfWeek() counts Monday as 1 and Sunday as 7; its
        // value modulo 7 gives the index.
        s.shortDayNames = {"Paz", "Pzt", "Sal", "Çar", "Per", "Cum", "Cmt"};
        s.longDayNames = {"Pazar", "Pazartesi", "Salı", "Çarşamba", "Perşembe", "Cuma", "Cumartesi"};
        return s;
    }();
    return fs;
}

const FormatSettings& FormatSettings::invariant()
{
    static const FormatSettings fs = [] {
        FormatSettings s;
        s.decimalSeparator = u'.';
        s.thousandSeparator = u',';
        s.dateSeparator = u'/';
        s.timeSeparator = u':';
        s.shortDateFormat = QStringLiteral("mm/dd/yyyy");
        s.longDateFormat = QStringLiteral("dddd, dd mmmm yyyy");
        s.shortTimeFormat = QStringLiteral("hh:nn");
        s.longTimeFormat = QStringLiteral("hh:nn:ss");
        s.timeAMString = QStringLiteral("AM");
        s.timePMString = QStringLiteral("PM");
        s.currencyString = QStringLiteral("¤");
        // Both codes are 0: the symbol leads without a blank, and a negative amount stands in
        // parentheses, "¤1" and "(¤1)".
        s.currencyFormat = 0;
        s.negCurrFormat = 0;
        s.currencyDecimals = 2;
        s.shortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        s.longMonthNames = {"January", "February", "March",     "April",   "May",      "June",
                            "July",    "August",   "September", "October", "November", "December"};
        s.shortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
        s.longDayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
        return s;
    }();
    return fs;
}

} // namespace text
