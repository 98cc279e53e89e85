/*
 * Checks formatDateTime, which fills a Delphi format string from a QDateTime or a Delphi day
 * number. FormatSettings supplies the names, separators and default formats, so the same format
 * gives different text under the Turkish and the invariant settings. The tables run through one
 * helper that compares each result with its expected text.
 */
#include "platform/text/DelphiFormat.h"

#include <gtest/gtest.h>

using text::formatDateTime;
using text::FormatSettings;

namespace {

// A Monday afternoon.
const QDateTime kMonday(QDate(2024, 2, 5), QTime(14, 7, 9, 45));
// Same day at 00:00, for the cases where midnight changes the output.
const QDateTime kMidnight(QDate(2024, 2, 5), QTime(0, 0));

struct DateCase
{
    const char* format;
    const char* expected;
};

// Formats and expected texts are read as UTF-8, and a failure shows the format that caused it.
void expectAll(std::initializer_list<DateCase> cases, const QDateTime& value, const FormatSettings& fs)
{
    for (const DateCase& c : cases) {
        EXPECT_EQ(formatDateTime(QString::fromUtf8(c.format), value, fs), QString::fromUtf8(c.expected))
            << "format \"" << c.format << "\"";
    }
}

TEST(FormatDateTime, DateAndTimeCodes)
{
    // mm means the month unless it follows an hour code: "hh:mm dd mm" gives 14:07 05 02, minutes
    // first and month last. A slash stands for the date separator of the settings, a dot in
    // Turkish, whereas a hyphen is copied as it is. An unclosed quote runs to the end, so 'dd
    // prints dd, and an empty format works like c.
    expectAll({{"dd.mm.yyyy", "05.02.2024"},
               {"d.m.yy", "5.2.24"},
               {"y", "24"},
               {"ddd dddd", "Pzt Pazartesi"},
               {"mmm mmmm", "Şub Şubat"},
               {"MMMM DDDD", "Şubat Pazartesi"},
               {"hh:nn:ss.zzz", "14:07:09.045"},
               {"h:n:s.z", "14:7:9.45"},
               {"hh:mm", "14:07"},
               {"hh:mm dd mm", "14:07 05 02"},
               {"hh mm", "14 07"},
               {"yyyy/mm/dd", "2024.02.05"},
               {"ddddd", "05.02.2024"},
               {"dddddd", "5 Şubat 2024 Pazartesi"},
               {"t", "14:07"},
               {"tt", "14:07:09"},
               {"c", "05.02.2024 14:07:09"},
               {"", "05.02.2024 14:07:09"},
               {"dd 'de' mmmm", "05 de Şubat"},
               {"\"Saat\" hh", "Saat 14"},
               {"'dd", "dd"},
               {"dd-mm-yyyy x", "05-02-2024 x"}},
              kMonday, FormatSettings::turkish());
    // At midnight c leaves the time out, but an explicit hh:nn still prints it.
    expectAll({{"c", "05.02.2024"}, {"hh:nn", "00:00"}}, kMidnight, FormatSettings::turkish());
}

TEST(FormatDateTime, TwelveHourClock)
{
    // A marker switches the hour to the 12-hour clock even when it comes later in the format. In
    // quotes it is plain text, so both hours in the last row stay at 14. The ampm code takes its
    // wording from the settings, hence ÖS.
    expectAll({{"h:nn am/pm", "2:07 pm"},
               {"h:nn AM/PM", "2:07 PM"},
               {"h a/p", "2 p"},
               {"hh ampm", "02 ÖS"},
               {"hh 'am/pm' hh", "14 am/pm 14"}},
              kMonday, FormatSettings::turkish());
    // Hour 0 is shown as 12 on this clock.
    expectAll({{"h am/pm", "12 am"}, {"hh ampm", "12 AM"}}, kMidnight, FormatSettings::invariant());
}

TEST(FormatDateTime, RunTimeLibraryQuirks)
{
    // The marker is copied as written; an hour after it keeps the 12-hour clock.
    expectAll({{"h Am/Pm", "2 Pm"}, {"am/pm hh", "pm 02"}, {"cc", "05.02.2024 14:07:09"}}, kMonday,
              FormatSettings::turkish());
    // Default formats nest one level deep.
    FormatSettings selfNaming = FormatSettings::turkish();
    // The settings are a copy, so the shared Turkish ones stay as they are. The short date format
    // names itself: the outer ddddd expands to it, the inner one yields nothing, and |05 remains
    // instead of an endless expansion.
    selfNaming.shortDateFormat = "ddddd|dd";
    expectAll({{"ddddd", "|05"}}, kMonday, selfNaming);
}

TEST(FormatDateTime, InvariantSettings)
{
    expectAll({{"yyyy/mm/dd", "2024/02/05"},
               {"c", "02/05/2024 14:07:09"},
               {"ddd mmm", "Mon Feb"},
               {"dddddd", "Monday, 05 February 2024"}},
              kMonday, FormatSettings::invariant());
}

TEST(FormatDateTime, TurkishNamesOfEveryMonthAndDay)
{
    const QStringList shortMonths{"Oca", "Şub", "Mar", "Nis", "May", "Haz",
                                  "Tem", "Ağu", "Eyl", "Eki", "Kas", "Ara"};
    const QStringList longMonths{"Ocak",   "Şubat",   "Mart",  "Nisan", "Mayıs", "Haziran",
                                 "Temmuz", "Ağustos", "Eylül", "Ekim",  "Kasım", "Aralık"};
    for (int month = 1; month <= 12; ++month) {
        // The lists start at index 0 and months at 1, hence month - 1.
        EXPECT_EQ(
            formatDateTime("mmm|mmmm", QDateTime(QDate(2024, month, 1), QTime()), FormatSettings::turkish()),
            shortMonths.at(month - 1) + u'|' + longMonths.at(month - 1));
    }
    const QStringList shortDays{"Paz", "Pzt", "Sal", "Çar", "Per", "Cum", "Cmt"};
    const QStringList longDays{"Pazar", "Pazartesi", "Salı", "Çarşamba", "Perşembe", "Cuma", "Cumartesi"};
    // The day lists begin with Sunday, so the walk has to start on one.
    const QDate sunday(2024, 2, 4);
    for (int day = 0; day < 7; ++day) {
        EXPECT_EQ(
            formatDateTime("ddd|dddd", QDateTime(sunday.addDays(day), QTime()), FormatSettings::turkish()),
            shortDays.at(day) + u'|' + longDays.at(day));
    }
}

TEST(FormatDateTime, DelphiDateTimeValues)
{
    const auto& fs = FormatSettings::turkish();
    EXPECT_EQ(formatDateTime("dd.mm.yyyy hh:nn", 45000.5, fs), "15.03.2023 12:00");
    // Zero is a real date here, while an invalid QDateTime gives empty text.
    EXPECT_EQ(formatDateTime("dd.mm.yyyy", 0.0, fs), "30.12.1899");
    EXPECT_EQ(formatDateTime("dd.mm.yyyy", QDateTime(), fs), "");
}

} // namespace
