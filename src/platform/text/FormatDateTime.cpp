/*
 * Writes a date and time by walking a format string and replacing runs of letters. The public
 * functions gather numbers, names and separators into DateTimeParts and DateTimeTexts, and
 * DateTimeFormatter appends to one output string. Letters that stand for a whole default format
 * call append again with that format, and a level counter stops the nesting. What a letter means
 * can depend on its neighbours: "m" after an hour is minutes, and an am/pm marker switches hours
 * to the 12-hour clock.
 */
#include "platform/text/DateTimeParts.h"
#include "platform/text/DelphiDateTime.h"
#include "platform/text/DelphiFormat.h"

namespace text {
namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool startsWithAt(QStringView format, qsizetype at, QLatin1String code)
{
    // Near the end mid returns a shorter view, which then does not match, so no length check is
    // needed.
    return format.mid(at, code.size()).compare(code, Qt::CaseInsensitive) == 0;
}

bool isAmPmAt(QStringView format, qsizetype at)
{
    return startsWithAt(format, at, QLatin1String("am/pm")) ||
           startsWithAt(format, at, QLatin1String("a/p")) || startsWithAt(format, at, QLatin1String("ampm"));
}

// Walks a format and appends the text it stands for, the way the run-time
// library's date formatting reads the letters.
class DateTimeFormatter
{
public:
    DateTimeFormatter(const DateTimeParts& parts, const DateTimeTexts& texts) : m_parts(parts), m_texts(texts)
    {
    }

    QString run(QStringView format)
    {
        append(format.isEmpty() ? QStringView(u"c") : format);
        return m_out;
    }

private:
    void append(QStringView format);
    void appendNumber(int value, qsizetype digits)
    {
        m_out += QString::number(value).rightJustified(digits, u'0');
    }
    void appendDay(qsizetype count);
    void appendMonth(qsizetype count);
    // am/pm, a/p or ampm at position at; returns its length, 0 when there is none.
    qsizetype appendAmPm(QStringView format, qsizetype at);
    int hour(bool twelveHourClock) const;
    // Decides whether "c" prints a time at all; exactly midnight counts as having none.
    bool hasTime() const { return m_parts.hour || m_parts.minute || m_parts.second || m_parts.millisecond; }

    const DateTimeParts& m_parts;
    const DateTimeTexts& m_texts;
    QString m_out;
    int m_level = 0;
};

qsizetype countRun(QStringView format, qsizetype i)
{
    const QChar c = format.at(i);
    qsizetype n = 1;
    // Compares exact characters, so "Mm" is two runs of one letter, although append treats both
    // cases alike.
    while (i + n < format.size() && format.at(i + n) == c)
        ++n;
    return n;
}

// Whether an am/pm marker comes before the next hour letter.
bool amPmFollows(QStringView format, qsizetype from)
{
    bool betweenQuotes = false;
    for (qsizetype i = from; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == u'\'' || c == u'"')
            betweenQuotes = !betweenQuotes;
        else if (c == u'h' || c == u'H')
            return false;
        else if (!betweenQuotes && (c == u'a' || c == u'A'))
            return isAmPmAt(format, i);
    }
    return false;
}

void DateTimeFormatter::append(QStringView format)
{
    // The caller's format is level 1 and a default format inside it level 2. A short date format
    // that contains "ddddd" would otherwise call itself without end; here the inner one adds
    // nothing.
    if (m_level >= 2) return; // default formats that name each other
    ++m_level;
    QChar lastLetter = u' ';
    bool twelveHourClock = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        QChar token = isAsciiLetter(c) ? c.toUpper() : c;
        if (isAsciiLetter(token)) {
            // Only letters update lastLetter, so the ":" in "hh:mm" does not break the link and
            // "mm" becomes minutes. It is then stored as N, so a second "mm" means the month
            // again. Quoted text is skipped whole and leaves it alone.
            if (token == u'M' && lastLetter == u'H') token = u'N';
            lastLetter = token;
        }
        const qsizetype run = countRun(format, i);
        qsizetype used = run;
        switch (token.unicode()) {
        case u'"':
        case u'\'': {
            const qsizetype close = format.indexOf(c, i + 1);
            // An unclosed quote takes the rest of the format. used then steps one past the end,
            // which ends the loop.
            const qsizetype end = close < 0 ? format.size() : close;
            m_out += format.mid(i + 1, end - i - 1);
            used = end + 1 - i;
            break;
        }
        case u'Y':
            // One or two letters give the last two digits, 2005 as 05; longer runs give the full
            // year padded to four.
            appendNumber(run <= 2 ? m_parts.year % 100 : m_parts.year, run <= 2 ? 2 : 4);
            break;
        case u'M':
            appendMonth(run);
            break;
        case u'D':
            appendDay(run);
            break;
        case u'H':
            // The marker usually comes after the hour, so it is looked up ahead. Once set, the
            // flag holds for the rest of this format: in "h am/pm h" both hours use the 12-hour
            // clock. It is local to this call, so nested formats decide for themselves.
            twelveHourClock = twelveHourClock || amPmFollows(format, i + run);
            appendNumber(hour(twelveHourClock), std::min<qsizetype>(run, 2));
            break;
        case u'N':
            appendNumber(m_parts.minute, std::min<qsizetype>(run, 2));
            break;
        case u'S':
            appendNumber(m_parts.second, std::min<qsizetype>(run, 2));
            break;
        case u'Z':
            // The run sets only the minimum number of digits: 7 ms is 7 with "z" and 007 with
            // "zzz", while 125 ms prints in full either way.
            appendNumber(m_parts.millisecond, std::min<qsizetype>(run, 3));
            break;
        case u'T':
            append(run == 1 ? m_texts.shortTimeFormat : m_texts.longTimeFormat);
            break;
        case u'C':
            append(m_texts.shortDateFormat);
            if (hasTime()) {
                m_out += u' ';
                append(m_texts.longTimeFormat);
            }
            break;
        case u'A': {
            const qsizetype length = appendAmPm(format, i);
            if (length)
                twelveHourClock = true;
            else
                m_out += c;
            // An "a" that starts no marker is copied as one character, and the rest of its run is
            // looked at again.
            used = length ? length : 1;
            break;
        }
        case u'/':
            m_out += m_texts.dateSeparator;
            // One character at a time, so "//" gives the separator twice, unlike letters, whose
            // run is used up together.
            used = 1;
            break;
        case u':':
            m_out += m_texts.timeSeparator;
            used = 1;
            break;
        default:
            m_out += c;
            used = 1;
            break;
        }
        i += used;
    }
    --m_level;
}

void DateTimeFormatter::appendDay(qsizetype count)
{
    switch (count) {
    case 1:
    case 2:
        appendNumber(m_parts.day, count);
        break;
    case 3:
        m_out += m_parts.shortDayName;
        break;
    case 4:
        m_out += m_parts.longDayName;
        break;
    case 5:
        append(m_texts.shortDateFormat);
        break;
    // Six or more letters all give the long date.
    default:
        append(m_texts.longDateFormat);
        break;
    }
}

void DateTimeFormatter::appendMonth(qsizetype count)
{
    if (count <= 2)
        appendNumber(m_parts.month, count);
    else
        m_out += count == 3 ? m_parts.shortMonthName : m_parts.longMonthName;
}

qsizetype DateTimeFormatter::appendAmPm(QStringView format, qsizetype at)
{
    const bool afternoon = m_parts.hour >= 12;
    if (startsWithAt(format, at, QLatin1String("am/pm"))) {
        // The text is copied from the format itself, which keeps its case: "AM/PM" gives PM and
        // "am/pm" gives pm. Only "ampm" below uses the configured strings.
        m_out += format.mid(afternoon ? at + 3 : at, 2);
        return 5;
    }
    if (startsWithAt(format, at, QLatin1String("a/p"))) {
        m_out += format.at(afternoon ? at + 2 : at);
        return 3;
    }
    if (startsWithAt(format, at, QLatin1String("ampm"))) {
        m_out += afternoon ? m_texts.timePMString : m_texts.timeAMString;
        return 4;
    }
    return 0;
}

int DateTimeFormatter::hour(bool twelveHourClock) const
{
    if (!twelveHourClock) return m_parts.hour;
    // Midnight is 12 and noon stays 12, while 13 becomes 1.
    if (m_parts.hour == 0) return 12;
    return m_parts.hour > 12 ? m_parts.hour - 12 : m_parts.hour;
}

} // namespace

QString formatDateTimeParts(QStringView format, const DateTimeParts& parts, const DateTimeTexts& texts)
{
    return DateTimeFormatter(parts, texts).run(format);
}

QString formatDateTime(const QString& format, const QDateTime& value, const FormatSettings& fs)
{
    if (!value.isValid()) return {};
    const QDate date = value.date();
    const QTime time = value.time();
    // Qt counts Monday as 1 to Sunday as 7, so the remainder moves Sunday to index 0 of the name
    // lists.
    const int weekday = date.dayOfWeek() % 7; // Sunday first
    const int monthIndex = date.month() - 1;
    const DateTimeParts parts{date.year(),
                              date.month(),
                              date.day(),
                              time.hour(),
                              time.minute(),
                              time.second(),
                              time.msec(),
                              fs.shortMonthNames.at(monthIndex),
                              fs.longMonthNames.at(monthIndex),
                              fs.shortDayNames.at(weekday),
                              fs.longDayNames.at(weekday)};
    // The views point into fs, here even at its single separator characters, so they are valid
    // only while fs lives; the text is built before this function returns.
    const DateTimeTexts texts{QStringView(&fs.dateSeparator, 1),
                              QStringView(&fs.timeSeparator, 1),
                              fs.shortDateFormat,
                              fs.longDateFormat,
                              fs.shortTimeFormat,
                              fs.longTimeFormat,
                              fs.timeAMString,
                              fs.timePMString};
    return formatDateTimeParts(format, parts, texts);
}

QString formatDateTime(const QString& format, double delphiDateTime, const FormatSettings& fs)
{
    // A number that is not finite or out of range becomes an invalid QDateTime and so yields an
    // empty string.
    return formatDateTime(format, fromDelphiDateTime(delphiDateTime), fs);
}

} // namespace text
