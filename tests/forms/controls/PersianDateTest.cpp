/*
 * Checks the conversion of date-time numbers to the Persian solar calendar and the texts made from
 * the result. A number of days since 30 December 1899 becomes a stamp that counts from the first
 * day of solar year 1, and the stamp is decoded into year, month, day, weekday and time, from
 * which the formatter builds its text. Worked cases cover the borders of years and half-years. Two
 * independent references, Qt's Jalali calendar and a table of New Year days, cover whole centuries
 * day by day.
 */
#include "forms/controls/PersianDate.h"

#include <QCalendar>
#include <QDate>
#include <gtest/gtest.h>

namespace {

// Day 0 of the date-time numbers, which is 1278/10/09 in the solar calendar. Earlier days are
// negative.
const QDate SystemEpoch(1899, 12, 30);

// The whole days from day 0, so 20 March 2024 gives 45371. It is a double so that a test can add a
// time of day as a fraction.
double systemDate(int year, int month, int day)
{
    return double(SystemEpoch.daysTo(QDate(year, month, day)));
}

// The second member of the stamp is the time in milliseconds since midnight, here 0. Day 1 is the
// first day of year 1.
TPersianSystemTime decodeDay(int date)
{
    return DecodePersianTimeStamp({date, 0});
}

// Fills the parts as given and derives nothing, so formatting is tested apart from decoding. The
// weekday must therefore be passed to suit the date, counted from Saturday as 0: 1 Farvardin 1403,
// a Wednesday, has 4.
TPersianSystemTime solar(int year, int month, int day, int dayOfWeek, int hour, int minute, int second,
                         int msec)
{
    TPersianSystemTime t;
    t.Year = quint16(year);
    t.Month = quint16(month);
    t.Day = quint16(day);
    t.DayOfWeek = quint16(dayOfWeek);
    t.Hour = quint16(hour);
    t.Minute = quint16(minute);
    t.Second = quint16(second);
    t.Millisecond = quint16(msec);
    return t;
}

// The day of March on which each solar year from 1178 (1799) to 1680 (2301)
// begins, less 19, as the year-by-year count of days gave them.
constexpr const char* NewYearInMarch =
    "2222322232223222322232223222322232222222222222222222222222222222222221222122212221222122212221222122"
    "2223322332233223322332233223322232223222322232223222322232223222222222222222222222222222222222222122"
    "2122212221222122212221222122211221122112211221122112211221112111211121112111211121112111211111111111"
    "1222222222222222222222222122212221222122212221222122212221122112211221122112211221122111211121112111"
    "2222322232223222322222222222222222222222222222222222212221222122212221222122212221222112211221122112"
    "222";
// The year at index 0 of the table. Year 1403 is at index 225, where the digit 1 stands for 19 +
// 1, that is 20 March 2024.
constexpr int FirstTableYear = 1178;

// The solar date of a day by that table and the fixed month lengths.
QCalendar::YearMonthDay solarByTable(const QDate& day)
{
    // Takes the solar year that begins in the day's own year and steps back if the day comes
    // before that New Year: 19 March 2024 starts as 1403 and becomes 1402. The day must lie
    // between the New Year of 1799 and the end of 2301, or the index leaves the table.
    int year = day.year() - 1799 + FirstTableYear;
    const auto newYear = [](int solarYear) {
        return QDate(solarYear - FirstTableYear + 1799, 3,
                     NewYearInMarch[solarYear - FirstTableYear] - '0' + 19);
    };
    if (day < newYear(year)) --year;
    const int dayOfYear = int(newYear(year).daysTo(day)) + 1;
    // Six months of 31 days make 186, and the later ones count 30. Day 186 gives 185 / 31 + 1 =
    // month 6, day 31; day 187 gives 0 / 30 + 7 = month 7, day 1.
    if (dayOfYear <= 186) return {year, (dayOfYear - 1) / 31 + 1, (dayOfYear - 1) % 31 + 1};
    return {year, (dayOfYear - 187) / 30 + 7, (dayOfYear - 187) % 30 + 1};
}

} // namespace

TEST(PersianDate, LeapYears)
{
    // 1399 and 1403 are four years apart but 1403 and 1408 five, so a plain every-fourth-year rule
    // would fail here.
    const struct
    {
        int year;
        bool leap;
    } cases[] = {{1, false},   {2, false},    {3, false},   {4, true},     {5, false},  {8, true},
                 {1399, true}, {1402, false}, {1403, true}, {1404, false}, {1408, true}};
    for (const auto& c : cases)
        EXPECT_EQ(IsPersianLeapYear(c.year), c.leap) << c.year;
}

TEST(PersianDate, DayNumbersAtYearAndHalfYearEnds)
{
    // Days count from 1, so year 3 ends on day 1095, leap year 4 runs from 1096 to 1461 and year 5
    // opens on 1462.
    const struct
    {
        const char* name;
        int date;
        int year, month, day;
    } cases[] = {
        {"first day", 1, 1, 1, 1},
        {"last of the 31-day months", 186, 1, 6, 31},
        {"day 187 opens month 7", 187, 1, 7, 1},
        {"month 11 ends", 336, 1, 11, 30},
        {"year 1 has 365 days", 365, 1, 12, 29},
        {"year 2 begins", 366, 2, 1, 1},
        {"common year 3 ends on day 29", 365 * 3, 3, 12, 29},
        {"leap year 4 has day 30 of month 12", 365 * 3 + 365, 4, 12, 29},
        {"last day of leap year 4", 365 * 3 + 366, 4, 12, 30},
        {"year 5 begins", 365 * 3 + 367, 5, 1, 1},
        {"day 187 of leap year 4", 365 * 3 + 187, 4, 7, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TPersianSystemTime t = decodeDay(c.date);
        EXPECT_EQ(t.Year, c.year);
        EXPECT_EQ(t.Month, c.month);
        EXPECT_EQ(t.Day, c.day);
    }
}

TEST(PersianDate, PersianDateToStr)
{
    // The time of day must not move the date, also below zero: -1.25 keeps its whole part -1, the
    // day before 1278/10/09, and is not rounded down to -2.
    const struct
    {
        double dateTime;
        const char* text;
    } cases[] = {
        {systemDate(2024, 3, 20), "1403/01/01"},
        {systemDate(2024, 3, 19), "1402/12/29"},
        {systemDate(2024, 3, 19) + 0.75, "1402/12/29"},
        {systemDate(2025, 3, 20), "1403/12/30"},
        {systemDate(2025, 3, 21), "1404/01/01"},
        {systemDate(2026, 3, 20), "1404/12/29"},
        {systemDate(2026, 3, 21), "1405/01/01"},
        {0, "1278/10/09"},
        {-1.25, "1278/10/08"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PersianDateToStr(c.dateTime), QString(c.text)) << c.dateTime;
}

TEST(PersianDate, MatchesQtsJalaliCalendarFrom1900To2100)
{
    const QCalendar jalali(QCalendar::System::Jalali);
    for (QDate day(1900, 1, 1); day <= QDate(2100, 12, 31); day = day.addDays(1)) {
        const TPersianSystemTime t =
            DecodePersianTimeStamp(DateTimeToPersianTimeStamp(SystemEpoch.daysTo(day)));
        const QCalendar::YearMonthDay expected = jalali.partsFromDate(day);
        // ASSERT ends the test at the first wrong day; one misplaced leap day could otherwise be
        // reported for a whole year of days or more.
        ASSERT_EQ(t.Year, expected.year) << day.toString(Qt::ISODate).toStdString();
        ASSERT_EQ(t.Month, expected.month) << day.toString(Qt::ISODate).toStdString();
        ASSERT_EQ(t.Day, expected.day) << day.toString(Qt::ISODate).toStdString();
        // Qt numbers Monday 1 to Sunday 7. Adding 1 and taking the rest by 7 makes Saturday 0,
        // Sunday 1 and Friday 6.
        ASSERT_EQ(t.DayOfWeek, (day.dayOfWeek() + 1) % 7) // Saturday first
            << day.toString(Qt::ISODate).toStdString();
    }
    for (int year = 1200; year <= 1600; ++year)
        ASSERT_EQ(IsPersianLeapYear(year), jalali.isLeapYear(year)) << year;
}

TEST(PersianDate, EveryDayFrom1800To2300IsTheDateTheYearByYearCountGave)
{
    // The range runs from solar year 1178 to 1679 and so stays inside the table.
    for (QDate day(1800, 1, 1); day <= QDate(2300, 12, 31); day = day.addDays(1)) {
        const TPersianSystemTime t =
            DecodePersianTimeStamp(DateTimeToPersianTimeStamp(SystemEpoch.daysTo(day)));
        const QCalendar::YearMonthDay expected = solarByTable(day);
        ASSERT_EQ(QList<int>({t.Year, t.Month, t.Day}),
                  QList<int>({expected.year, expected.month, expected.day}))
            << day.toString(Qt::ISODate).toStdString();
    }
}

TEST(PersianDate, TimeOfDay)
{
    // One millisecond as a fraction of a day. The last case below lies 0.1 ms before midnight, at
    // 86399999.9 ms, which rounds to a full day of 86400000 and has to carry into the date.
    const double ms = 1.0 / 86400000;
    const struct
    {
        double fraction;
        int hour, minute, second, msec;
        int dayShift;
    } cases[] = {
        {0, 0, 0, 0, 0, 0},
        {(14 * 3600000 + 7 * 60000 + 9045) * ms, 14, 7, 9, 45, 0},
        {86399999 * ms, 23, 59, 59, 999, 0},
        {1 - 0.1 * ms, 0, 0, 0, 0, 1}, // rounds up to midnight of the next day
    };
    const double day = systemDate(2024, 3, 20);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fraction);
        const TPersianSystemTime t = DecodePersianTimeStamp(DateTimeToPersianTimeStamp(day + c.fraction));
        EXPECT_EQ(t.Hour, c.hour);
        EXPECT_EQ(t.Minute, c.minute);
        EXPECT_EQ(t.Second, c.second);
        EXPECT_EQ(t.Millisecond, c.msec);
        // The base day is 1 Farvardin, so the day is 1, or 2 after the carry.
        EXPECT_EQ(t.Day, 1 + c.dayShift);
    }
}

TEST(PersianDate, DatesBeforeTheEpochAreConversionErrors)
{
    // A stamp needs a day of at least 1 and a time that is not negative. The message quotes both
    // numbers joined by a dot.
    const struct
    {
        TPersianTimeStamp stamp;
        const char* message;
    } cases[] = {
        {{0, 0}, "'0.0' is not a valid timestamp"},
        {{-5, 1000}, "'-5.1000' is not a valid timestamp"},
        {{12, -1}, "'12.-1' is not a valid timestamp"},
    };
    for (const auto& c : cases) {
        try {
            DecodePersianTimeStamp(c.stamp);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const EPersianConvertError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // The lowest number that converts: adding 466699 turns it into day 1. For -466699.5 the same
    // sum gives day 0 with half a day, 43200000 ms, which is the stamp quoted in the message
    // below.
    EXPECT_EQ(PersianDateToStr(-466698), QString("0001/01/01"));
    try {
        PersianDateToStr(-466699.5);
        ADD_FAILURE() << "no error before 1 Farvardin 1";
    } catch (const EPersianConvertError& e) {
        EXPECT_STREQ(e.what(), "'0.43200000' is not a valid timestamp");
    }
    // Far beyond the range of an integer day count, yet it must end in the same kind of exception.
    EXPECT_THROW(PersianDateToStr(1e300), EPersianConvertError);
}

TEST(PersianDate, FormatCodes)
{
    // 5 Farvardin 1403, a Sunday (index 1), 14:07:09.045
    const TPersianSystemTime afternoon = solar(1403, 1, 5, 1, 14, 7, 9, 45);
    // The meaning of m depends on what precedes it: after an hour code it is the minute, as in
    // hh:mm:ss, otherwise the month, as in mm/dd. A marker such as am/pm switches the hour before
    // it to the twelve-hour clock, so 14 becomes 2, but a quoted marker is plain text and leaves
    // 14. A quote left open runs to the end of the format.
    const struct
    {
        const char* format;
        const char* text;
    } cases[] = {
        {"", "1403/01/05 02:07:09 ب.ظ"},
        {"c", "1403/01/05 02:07:09 ب.ظ"},
        {"d dd", "5 05"},
        {"ddd|dddd", "ی|یکشنبه"},
        {"ddddd", "1403/01/05"},
        {"dddddd", "1403/01/05"},
        {"m mm", "1 01"},
        {"mmm|mmmm", "فروردین|فروردین"},
        {"y yy yyy yyyy", "03 03 1403 1403"},
        {"YYYY/MM/DD", "1403/01/05"},
        {"yyyy-mm-dd", "1403-01-05"},
        {"h hh", "14 14"},
        {"h:m:s", "14:7:9"},
        {"hh:mm:ss", "14:07:09"},
        {"hh nn n", "14 07 7"},
        {"mm/dd hh:mm", "01/05 14:07"},
        {"s ss", "9 09"},
        {"z zzz", "45 045"},
        {"t", "02:07 ب.ظ"},
        {"tt", "02:07:09 ب.ظ"},
        {"h am/pm", "2 pm"},
        {"h AM/PM", "2 PM"},
        {"h a/p", "2 p"},
        {"h A/P", "2 P"},
        {"hh ampm", "02 ب.ظ"},
        {"h 'am/pm' h", "14 am/pm 14"},
        {"'yyyy' \"d\"d", "yyyy d5"},
        {"'open", "open"},
        {"[x] w e g", "[x] w e g"},
        {"a", "a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatPersianDateTime(QString::fromUtf8(c.format), afternoon), QString::fromUtf8(c.text))
            << c.format;
}

TEST(PersianDate, TwelveHourClockAroundMidnightAndNoon)
{
    // Hours 0 and 12 both read 12 and differ only in the marker, which changes sides at 12.
    const struct
    {
        int hour;
        const char* text;
    } cases[] = {{0, "12 am ق.ظ"}, {11, "11 am ق.ظ"}, {12, "12 pm ب.ظ"}, {23, "11 pm ب.ظ"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatPersianDateTime("h am/pm ampm", solar(1403, 1, 1, 4, c.hour, 0, 0, 0)),
                  QString::fromUtf8(c.text))
            << c.hour;
    // "c" leaves the time out at midnight.
    EXPECT_EQ(FormatPersianDateTime("c", solar(1403, 1, 1, 4, 0, 0, 0, 0)), QString("1403/01/01"));
    // A single millisecond is enough for the time to be printed, though the text itself shows no
    // milliseconds.
    EXPECT_EQ(FormatPersianDateTime("c", solar(1403, 1, 1, 4, 0, 0, 0, 1)),
              QString::fromUtf8("1403/01/01 12:00:00 ق.ظ"));
}

TEST(PersianDate, FormatSettingsAreHonouredAndNestingIsBounded)
{
    // Changes a copy, so the shared default settings stay as they are for other tests.
    TPersianFormatSettings settings = PersianFormatSettings;
    settings.DateSeparator = "-";
    settings.TimeSeparator = ".";
    settings.ShortDateFormat = "c dd/mm"; // refers to itself
    const TPersianSystemTime t = solar(1403, 1, 5, 1, 14, 7, 9, 45);
    EXPECT_EQ(FormatPersianDateTime("yyyy/mm/dd hh:nn", t, settings), QString("1403-01-05 14.07"));
    // ddddd expands to the short date format, whose c would expand it again without end. The day
    // and month appear once, so the inner level added no date: one blank is the format's own and
    // the other is all that c leaves.
    EXPECT_EQ(FormatPersianDateTime("ddddd", t, settings), QString("  05-01"));
}
