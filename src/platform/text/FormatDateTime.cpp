#include "platform/text/DelphiDateTime.h"
#include "platform/text/DelphiFormat.h"

namespace text {
namespace {

// Walks a FormatDateTime pattern and appends the text it stands for.
class DateTimeFormatter
{
public:
    DateTimeFormatter(const QDateTime& value, const FormatSettings& fs) : m_value(value), m_fs(fs) {}

    QString run(const QString& format)
    {
        append(format.isEmpty() ? QStringLiteral("c") : format, 0);
        return m_out;
    }

private:
    void append(const QString& format, int level);
    void appendNumber(int value, int digits) { m_out += QString::number(value).rightJustified(digits, u'0'); }
    void appendDay(int count, int level);
    void appendMonth(int count);
    void appendHour(const QString& format, qsizetype from, int count);
    // am/pm, a/p or ampm at position i; returns its length, 0 when there is none.
    qsizetype appendAmPm(const QString& format, qsizetype i);
    bool isMidnight() const { return m_value.time().msecsSinceStartOfDay() == 0; }

    const QDateTime& m_value;
    const FormatSettings& m_fs;
    QString m_out;
};

qsizetype countRun(const QString& format, qsizetype i)
{
    const QChar c = format.at(i);
    qsizetype n = 1;
    while (i + n < format.size() && format.at(i + n) == c)
        ++n;
    return n;
}

bool startsWithAt(const QString& format, qsizetype i, QLatin1String word)
{
    return format.mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// Upper or lower case as written in the pattern.
QString likeWritten(const QString& written, const QString& text)
{
    return written.at(0).isUpper() ? text.toUpper() : text.toLower();
}

void DateTimeFormatter::append(const QString& format, int level)
{
    if (level > 2) return; // default formats that name each other
    QChar lastLetter;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        QChar token = c.toUpper();
        if (token >= u'A' && token <= u'Z') {
            if (token == u'M' && lastLetter == u'H') token = u'N';
            lastLetter = token;
        }
        const qsizetype run = token >= u'A' && token <= u'Z' ? countRun(format, i) : 1;
        switch (token.unicode()) {
        case u'"':
        case u'\'': {
            qsizetype close = format.indexOf(c, i + 1);
            if (close < 0) close = format.size();
            m_out += format.mid(i + 1, close - i - 1);
            i = close + 1;
            continue;
        }
        case u'/':
            m_out += m_fs.dateSeparator;
            break;
        case u':':
            m_out += m_fs.timeSeparator;
            break;
        case u'C':
            append(m_fs.shortDateFormat, level + 1);
            if (!isMidnight()) {
                m_out += u' ';
                append(m_fs.longTimeFormat, level + 1);
            }
            i += 1;
            continue;
        case u'D':
            appendDay(int(std::min<qsizetype>(run, 6)), level);
            i += run;
            continue;
        case u'M':
            appendMonth(int(std::min<qsizetype>(run, 4)));
            i += run;
            continue;
        case u'Y':
            if (run <= 2)
                appendNumber(m_value.date().year() % 100, 2);
            else
                appendNumber(m_value.date().year(), 4);
            i += run;
            continue;
        case u'H':
            appendHour(format, i + run, int(std::min<qsizetype>(run, 2)));
            i += run;
            continue;
        case u'N':
            appendNumber(m_value.time().minute(), run >= 2 ? 2 : 1);
            i += run;
            continue;
        case u'S':
            appendNumber(m_value.time().second(), run >= 2 ? 2 : 1);
            i += run;
            continue;
        case u'Z':
            appendNumber(m_value.time().msec(), int(std::min<qsizetype>(run, 3)));
            i += run;
            continue;
        case u'T':
            append(run >= 2 ? m_fs.longTimeFormat : m_fs.shortTimeFormat, level + 1);
            i += run;
            continue;
        case u'A':
            if (const qsizetype length = appendAmPm(format, i)) {
                i += length;
                continue;
            }
            break;
        default:
            break;
        }
        if (token != u'/' && token != u':') m_out += c;
        ++i;
    }
}

void DateTimeFormatter::appendDay(int count, int level)
{
    const QDate date = m_value.date();
    const int weekday = date.dayOfWeek() % 7; // Sunday first
    switch (count) {
    case 1:
    case 2:
        appendNumber(date.day(), count);
        break;
    case 3:
        m_out += m_fs.shortDayNames.at(weekday);
        break;
    case 4:
        m_out += m_fs.longDayNames.at(weekday);
        break;
    case 5:
        append(m_fs.shortDateFormat, level + 1);
        break;
    default:
        append(m_fs.longDateFormat, level + 1);
        break;
    }
}

void DateTimeFormatter::appendMonth(int count)
{
    const int month = m_value.date().month();
    if (count <= 2)
        appendNumber(month, count);
    else
        m_out += (count == 3 ? m_fs.shortMonthNames : m_fs.longMonthNames).at(month - 1);
}

// A 12-hour clock when the next am/pm marker comes before the next hour.
void DateTimeFormatter::appendHour(const QString& format, qsizetype from, int count)
{
    bool twelveHour = false;
    QChar quote;
    for (qsizetype i = from; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'h' || c == u'H') {
            break;
        } else if (c == u'a' || c == u'A') {
            twelveHour = startsWithAt(format, i, QLatin1String("am/pm")) ||
                         startsWithAt(format, i, QLatin1String("a/p")) ||
                         startsWithAt(format, i, QLatin1String("ampm"));
            break;
        }
    }
    int hour = m_value.time().hour();
    if (twelveHour) {
        if (hour == 0)
            hour = 12;
        else if (hour > 12)
            hour -= 12;
    }
    appendNumber(hour, count);
}

qsizetype DateTimeFormatter::appendAmPm(const QString& format, qsizetype i)
{
    const bool pm = m_value.time().hour() >= 12;
    if (startsWithAt(format, i, QLatin1String("am/pm"))) {
        m_out +=
            likeWritten(format.mid(i + (pm ? 3 : 0), 2), pm ? QStringLiteral("pm") : QStringLiteral("am"));
        return 5;
    }
    if (startsWithAt(format, i, QLatin1String("a/p"))) {
        m_out += likeWritten(format.mid(i + (pm ? 2 : 0), 1), pm ? QStringLiteral("p") : QStringLiteral("a"));
        return 3;
    }
    if (startsWithAt(format, i, QLatin1String("ampm"))) {
        m_out += pm ? m_fs.timePMString : m_fs.timeAMString;
        return 4;
    }
    return 0;
}

} // namespace

QString formatDateTime(const QString& format, const QDateTime& value, const FormatSettings& fs)
{
    if (!value.isValid()) return {};
    return DateTimeFormatter(value, fs).run(format);
}

QString formatDateTime(const QString& format, double delphiDateTime, const FormatSettings& fs)
{
    return formatDateTime(format, fromDelphiDateTime(delphiDateTime), fs);
}

} // namespace text
