/*
 * Converts a date-time held as a day count into a solar date and formats it as text. The number is
 * split into a stamp of whole days and milliseconds, the stamp is decoded into calendar fields,
 * and these go with the names and separators of the settings to the shared formatter. Input
 * without a solar date ends in EPersianConvertError. The leap year test stands apart, since
 * decoding relies on QCalendar's Jalali calendar.
 */
#include "forms/controls/PersianDate.h"

#include "platform/text/DateTimeParts.h"

#include <QCalendar>
#include <QDate>

#include <cmath>
#include <limits>

// The values are matched to the fields by position. Day names must start at Saturday, as they are
// indexed by DayOfWeek.
const TPersianFormatSettings PersianFormatSettings = {
    QStringLiteral("/"),
    QStringLiteral(":"),
    QStringLiteral("yyyy/MM/dd"),
    QStringLiteral("yyyy/MM/dd"),
    QStringLiteral("hh:mm AMPM"),
    QStringLiteral("hh:mm:ss AMPM"),
    QStringLiteral("ق.ظ"),
    QStringLiteral("ب.ظ"),
    {QStringLiteral("فروردین"), QStringLiteral("اردیبهشت"), QStringLiteral("خرداد"), QStringLiteral("تیر"),
     QStringLiteral("مرداد"), QStringLiteral("شهریور"), QStringLiteral("مهر"), QStringLiteral("آبان"),
     QStringLiteral("آذر"), QStringLiteral("دی"), QStringLiteral("بهمن"), QStringLiteral("اسفند")},
    {QStringLiteral("فروردین"), QStringLiteral("اردیبهشت"), QStringLiteral("خرداد"), QStringLiteral("تیر"),
     QStringLiteral("مرداد"), QStringLiteral("شهریور"), QStringLiteral("مهر"), QStringLiteral("آبان"),
     QStringLiteral("آذر"), QStringLiteral("دی"), QStringLiteral("بهمن"), QStringLiteral("اسفند")},
    {QStringLiteral("ش"), QStringLiteral("ی"), QStringLiteral("د"), QStringLiteral("س"), QStringLiteral("چ"),
     QStringLiteral("پ"), QStringLiteral("ج")},
    {QStringLiteral("شنبه"), QStringLiteral("یکشنبه"), QStringLiteral("دوشنبه"),
     QStringLiteral("سه‌شنبه"), QStringLiteral("چهارشنبه"), QStringLiteral("پنجشنبه"),
     QStringLiteral("جمعه")},
};

namespace {

constexpr int MSecsPerDay = 86400000;
// Days from 1 Farvardin 1 (less one) to the system's day 0, 1899-12-30.
constexpr int SystemDateDelta = 466699;
// From a time stamp's day to its Julian day: 1 Farvardin 1 is Julian day 1948321.
constexpr qint64 JulianDayDelta = 1948320;

// The solar date's numbers and names for the shared format letters.
text::DateTimeParts solarParts(const TPersianSystemTime& t, const TPersianFormatSettings& s)
{
    // Month 1 gives index 0 and month 12 gives 11. The remainders here and below keep even a
    // default-filled structure, whose month is 0, inside the name arrays.
    const int monthIndex = (t.Month + 11) % 12;
    const int dayIndex = t.DayOfWeek % 7;
    return {t.Year,
            t.Month,
            t.Day,
            t.Hour,
            t.Minute,
            t.Second,
            t.Millisecond,
            s.ShortMonthNames[monthIndex],
            s.LongMonthNames[monthIndex],
            s.ShortDayNames[dayIndex],
            s.LongDayNames[dayIndex]};
}

text::DateTimeTexts solarTexts(const TPersianFormatSettings& s)
{
    return {s.DateSeparator,   s.TimeSeparator,  s.ShortDateFormat, s.LongDateFormat,
            s.ShortTimeFormat, s.LongTimeFormat, s.TimeAMString,    s.TimePMString};
}

[[noreturn]] void invalidTimeStamp(const TPersianTimeStamp& stamp)
{
    throw EPersianConvertError(
        QStringLiteral("'%1.%2' is not a valid timestamp").arg(stamp.Date).arg(stamp.Time));
}

} // namespace

bool IsPersianLeapYear(int Year)
{
    // Each year adds 683 modulo 2820, so 683 years of a cycle are leap. Year 1399 gives 95 and is
    // leap, 1400 gives 778 and is not. The 64-bit product cannot overflow for an int year.
    const qint64 cycle = (qint64(Year) + 2346) * 683 % 2820;
    // The remainder is negative for years before -2346, so it is moved into 0 to 2819 first.
    return (cycle < 0 ? cycle + 2820 : cycle) < 683;
}

TPersianTimeStamp DateTimeToPersianTimeStamp(double DateTime)
{
    const double days = std::trunc(DateTime);
    // The range is tested while the days are still a double, because casting a value that does not
    // fit an int is undefined.
    if (!std::isfinite(DateTime) || days + SystemDateDelta > std::numeric_limits<int>::max() ||
        days + SystemDateDelta < std::numeric_limits<int>::min())
        throw EPersianConvertError(
            QStringLiteral("'%1' is not a valid date and time").arg(DateTime, 0, 'g', 17));
    TPersianTimeStamp stamp;
    stamp.Date = int(days) + SystemDateDelta;
    // The fraction counts forward from midnight for negative values too: -1.25 is day -1 at 06:00.
    // Rounding can give a full 86400000, which decoding carries into the next day.
    stamp.Time = int(std::nearbyint(std::fabs(DateTime - days) * MSecsPerDay));
    return stamp;
}

TPersianSystemTime DecodePersianTimeStamp(TPersianTimeStamp TimeStamp)
{
    // A time rounded up to a full day is midnight of the next day.
    while (TimeStamp.Time > MSecsPerDay - 1 && TimeStamp.Date < std::numeric_limits<int>::max()) {
        TimeStamp.Time -= MSecsPerDay;
        ++TimeStamp.Date;
    }
    // A stamp on the largest int day cannot carry its surplus time and is refused here too.
    if (TimeStamp.Date <= 0 || TimeStamp.Time < 0 || TimeStamp.Time >= MSecsPerDay)
        invalidTimeStamp(TimeStamp);

    static const QCalendar jalali(QCalendar::System::Jalali);
    // JulianDayDelta is 64 bits wide, so the sum cannot overflow. Day 466699 gives Julian day
    // 2415019, which is 1899-12-30.
    const QCalendar::YearMonthDay date =
        jalali.partsFromDate(QDate::fromJulianDay(TimeStamp.Date + JulianDayDelta));
    // Year has 16 bits, so a larger one would wrap silently in the cast below.
    if (date.year > 0xFFFF) invalidTimeStamp(TimeStamp);

    TPersianSystemTime result;
    result.Year = quint16(date.year);
    result.Month = quint16(date.month);
    result.Day = quint16(date.day);
    // Day 466699 plus 5 divides evenly by 7 and gives 0; 1899-12-30 was indeed a Saturday.
    result.DayOfWeek = quint16((qint64(TimeStamp.Date) + 5) % 7);
    // Each remainder drops the larger units before the division: 45296007 becomes 12:34:56.007.
    result.Hour = quint16(TimeStamp.Time / 3600000);
    result.Minute = quint16(TimeStamp.Time % 3600000 / 60000);
    result.Second = quint16(TimeStamp.Time % 60000 / 1000);
    result.Millisecond = quint16(TimeStamp.Time % 1000);
    return result;
}

QString FormatPersianDateTime(const QString& Format, const TPersianSystemTime& DateTime,
                              const TPersianFormatSettings& Settings)
{
    return text::formatDateTimeParts(Format, solarParts(DateTime, Settings), solarTexts(Settings));
}

QString PersianDateToStr(double DateTime)
{
    // Either step can throw. A time less than half a millisecond before midnight rounds up, so it
    // shows the next day's date.
    return FormatPersianDateTime(PersianFormatSettings.ShortDateFormat,
                                 DecodePersianTimeStamp(DateTimeToPersianTimeStamp(DateTime)));
}
