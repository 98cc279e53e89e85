#include "forms/controls/PersianDate.h"

#include <cmath>
#include <limits>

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

QString number(int value, int digits)
{
    return QString::number(value).rightJustified(digits, QLatin1Char('0'));
}

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// The date-format codes over one decoded solar date, the way the run-time
// library's date formatting reads them. Nested formats (c, ddddd, t) go one level deep.
class PersianFormatter
{
public:
    PersianFormatter(const TPersianSystemTime& dateTime, const TPersianFormatSettings& settings)
        : t(dateTime), s(settings)
    {
    }

    QString format(const QString& text)
    {
        append(text.isEmpty() ? QStringLiteral("c") : text);
        return out;
    }

private:
    void append(const QString& text);
    bool startsWith(const QString& text, qsizetype at, QLatin1String code) const
    {
        return QStringView(text).mid(at, code.size()).compare(code, Qt::CaseInsensitive) == 0;
    }
    bool amPmFollows(const QString& text, qsizetype from) const;
    qsizetype appendAmPm(const QString& text, qsizetype at, bool& use12HourClock);
    int hour(bool use12HourClock) const;
    bool hasTime() const { return t.Hour || t.Minute || t.Second || t.Millisecond; }

    const TPersianSystemTime& t;
    const TPersianFormatSettings& s;
    QString out;
    int level = 0;
};

void PersianFormatter::append(const QString& text)
{
    if (level >= 2) return;
    ++level;
    QChar lastToken = QLatin1Char(' ');
    bool use12HourClock = false;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar starter = text[i];
        QChar token = isAsciiLetter(starter) ? starter.toUpper() : starter;
        if (isAsciiLetter(token)) {
            if (token == QLatin1Char('M') && lastToken == QLatin1Char('H')) token = QLatin1Char('N');
            lastToken = token;
        }
        qsizetype count = 1;
        while (i + count < text.size() && text[i + count] == starter)
            ++count;
        switch (token.unicode()) {
        case 'Y':
            out += count <= 2 ? number(t.Year % 100, 2) : number(t.Year, 4);
            break;
        case 'M':
            if (count <= 2)
                out += number(t.Month, int(count));
            else
                out += (count == 3 ? s.ShortMonthNames : s.LongMonthNames)[(t.Month + 11) % 12];
            break;
        case 'D':
            if (count <= 2)
                out += number(t.Day, int(count));
            else if (count <= 4)
                out += (count == 3 ? s.ShortDayNames : s.LongDayNames)[t.DayOfWeek % 7];
            else
                append(count == 5 ? s.ShortDateFormat : s.LongDateFormat);
            break;
        case 'H':
            use12HourClock = use12HourClock || amPmFollows(text, i + count);
            out += number(hour(use12HourClock), int(qMin<qsizetype>(count, 2)));
            break;
        case 'N':
            out += number(t.Minute, int(qMin<qsizetype>(count, 2)));
            break;
        case 'S':
            out += number(t.Second, int(qMin<qsizetype>(count, 2)));
            break;
        case 'Z':
            out += number(t.Millisecond, int(qMin<qsizetype>(count, 3)));
            break;
        case 'T':
            append(count == 1 ? s.ShortTimeFormat : s.LongTimeFormat);
            break;
        case 'C':
            append(s.ShortDateFormat);
            if (hasTime()) {
                out += QLatin1Char(' ');
                append(s.LongTimeFormat);
            }
            break;
        case 'A':
            i = appendAmPm(text, i, use12HourClock);
            continue;
        case '/':
            out += s.DateSeparator;
            count = 1;
            break;
        case ':':
            out += s.TimeSeparator;
            count = 1;
            break;
        case '\'':
        case '"': {
            const qsizetype close = text.indexOf(starter, i + 1);
            const qsizetype end = close < 0 ? text.size() : close;
            out += QStringView(text).mid(i + 1, end - i - 1);
            i = close < 0 ? end : end + 1;
            continue;
        }
        default:
            out += starter;
            count = 1;
            break;
        }
        i += count;
    }
    --level;
}

// Whether an am/pm code comes before the next hour code (quoted text skipped).
bool PersianFormatter::amPmFollows(const QString& text, qsizetype from) const
{
    bool betweenQuotes = false;
    for (qsizetype p = from; p < text.size(); ++p) {
        const QChar c = text[p];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            betweenQuotes = !betweenQuotes;
        } else if (c == QLatin1Char('h') || c == QLatin1Char('H')) {
            return false;
        } else if (!betweenQuotes && (c == QLatin1Char('a') || c == QLatin1Char('A'))) {
            return startsWith(text, p, QLatin1String("am/pm")) || startsWith(text, p, QLatin1String("a/p")) ||
                   startsWith(text, p, QLatin1String("ampm"));
        }
    }
    return false;
}

// Writes the am/pm marker at text[at]; returns where reading goes on.
qsizetype PersianFormatter::appendAmPm(const QString& text, qsizetype at, bool& use12HourClock)
{
    const bool afternoon = t.Hour >= 12;
    if (startsWith(text, at, QLatin1String("am/pm"))) {
        out += text.mid(afternoon ? at + 3 : at, 2);
        use12HourClock = true;
        return at + 5;
    }
    if (startsWith(text, at, QLatin1String("a/p"))) {
        out += text[afternoon ? at + 2 : at];
        use12HourClock = true;
        return at + 3;
    }
    if (startsWith(text, at, QLatin1String("ampm"))) {
        out += afternoon ? s.TimePMString : s.TimeAMString;
        use12HourClock = true;
        return at + 4;
    }
    out += text[at];
    return at + 1;
}

int PersianFormatter::hour(bool use12HourClock) const
{
    if (!use12HourClock) return t.Hour;
    if (t.Hour == 0) return 12;
    return t.Hour > 12 ? t.Hour - 12 : t.Hour;
}

[[noreturn]] void invalidTimeStamp(const TPersianTimeStamp& stamp)
{
    throw EPersianConvertError(
        QStringLiteral("'%1.%2' is not a valid timestamp").arg(stamp.Date).arg(stamp.Time).toStdString());
}

} // namespace

bool IsPersianLeapYear(int Year)
{
    const qint64 cycle = (qint64(Year) + 2346) * 683 % 2820;
    return (cycle < 0 ? cycle + 2820 : cycle) < 683;
}

TPersianTimeStamp DateTimeToPersianTimeStamp(double DateTime)
{
    const double days = std::trunc(DateTime);
    if (!std::isfinite(DateTime) || days + SystemDateDelta > std::numeric_limits<int>::max() ||
        days + SystemDateDelta < std::numeric_limits<int>::min())
        throw EPersianConvertError(
            QStringLiteral("'%1' is not a valid date and time").arg(DateTime, 0, 'g', 17).toStdString());
    TPersianTimeStamp stamp;
    stamp.Date = int(days) + SystemDateDelta;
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
    if (TimeStamp.Date <= 0 || TimeStamp.Time < 0 || TimeStamp.Time >= MSecsPerDay)
        invalidTimeStamp(TimeStamp);

    int year = 1;
    int dayOfYear = TimeStamp.Date;
    while (dayOfYear > 365) {
        dayOfYear -= IsPersianLeapYear(year) ? 366 : 365;
        ++year;
    }
    if (year > 0xFFFF) invalidTimeStamp(TimeStamp);
    if (dayOfYear == 0)
        --year; // the last day of the previous (leap) year
    else if (dayOfYear == 365 && !IsPersianLeapYear(year))
        dayOfYear = 0;

    TPersianSystemTime result;
    result.Year = quint16(year);
    if (dayOfYear == 0) {
        result.Month = 12;
        result.Day = IsPersianLeapYear(year) ? 30 : 29;
    } else if (dayOfYear > 186) {
        result.Month = quint16((dayOfYear - 187) / 30 + 7);
        result.Day = quint16((dayOfYear - 187) % 30 + 1);
    } else {
        result.Month = quint16((dayOfYear - 1) / 31 + 1);
        result.Day = quint16((dayOfYear - 1) % 31 + 1);
    }
    result.DayOfWeek = quint16((qint64(TimeStamp.Date) + 5) % 7);
    result.Hour = quint16(TimeStamp.Time / 3600000);
    result.Minute = quint16(TimeStamp.Time % 3600000 / 60000);
    result.Second = quint16(TimeStamp.Time % 60000 / 1000);
    result.Millisecond = quint16(TimeStamp.Time % 1000);
    return result;
}

QString FormatPersianDateTime(const QString& Format, const TPersianSystemTime& DateTime,
                              const TPersianFormatSettings& Settings)
{
    return PersianFormatter(DateTime, Settings).format(Format);
}

QString PersianDateToStr(double DateTime)
{
    return FormatPersianDateTime(PersianFormatSettings.ShortDateFormat,
                                 DecodePersianTimeStamp(DateTimeToPersianTimeStamp(DateTime)));
}
