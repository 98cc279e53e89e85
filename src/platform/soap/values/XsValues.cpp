// Lexical checks of the XML Schema value classes.
#include "platform/soap/values/XsDate.h"
#include "platform/soap/values/XsDateTime.h"
#include "platform/soap/values/XsDecimal.h"
#include "platform/soap/values/XsDuration.h"
#include "platform/soap/values/XsTime.h"

#include "platform/text/WallClock.h"

#include <QRegularExpression>

namespace soap {

namespace {

const QString kZone = QStringLiteral("(Z|[+-](?:(?:0\\d|1[0-3]):[0-5]\\d|14:00))?");
const QString kDate = QStringLiteral("-?(?:[1-9]\\d{4,}|\\d{4})-(?:0[1-9]|1[0-2])-(?:0[1-9]|[12]\\d|3[01])");
const QString kTime =
    QStringLiteral("(?:(?:[01]\\d|2[0-3]):[0-5]\\d:[0-5]\\d(?:\\.\\d+)?|24:00:00(?:\\.0+)?)");

bool matches(const QRegularExpression& re, const QString& text)
{
    return re.match(text).hasMatch();
}

// The text starts with a day the program holds: a year of four digits from
// 0001 (no sign, not 0000) and a day that exists in its month.
bool isCalendarDay(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("\\A(\\d{4})-(\\d\\d)-(\\d\\d)(?!\\d)"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return false;
    const int year = m.captured(1).toInt();
    return year >= 1 && QDate(year, m.captured(2).toInt(), m.captured(3).toInt()).isValid();
}

} // namespace

bool XsDecimal::isValid(const QString& text) const
{
    static const QRegularExpression re(QStringLiteral("\\A[+-]?(?:\\d+(?:\\.\\d*)?|\\.\\d+)\\z"));
    return matches(re, text);
}

bool XsDateTime::isValid(const QString& text) const
{
    static const QRegularExpression re(QStringLiteral("\\A") + kDate + QStringLiteral("T") + kTime + kZone +
                                       QStringLiteral("\\z"));
    return matches(re, text) && isCalendarDay(text);
}

bool XsDate::isValid(const QString& text) const
{
    static const QRegularExpression re(QStringLiteral("\\A") + kDate + kZone + QStringLiteral("\\z"));
    return matches(re, text) && isCalendarDay(text);
}

bool XsTime::isValid(const QString& text) const
{
    static const QRegularExpression re(QStringLiteral("\\A") + kTime + kZone + QStringLiteral("\\z"));
    return matches(re, text);
}

bool XsDuration::isValid(const QString& text) const
{
    static const QRegularExpression re(
        QStringLiteral("\\A-?P(?=\\d|T\\d)(?:\\d+Y)?(?:\\d+M)?(?:\\d+D)?(?:T(?=\\d)(?:\\d+H)?(?:\\d+M)?(?:"
                       "\\d+(?:\\.\\d+)?S)?)?\\z"));
    return matches(re, text);
}

XsDateTime XsDateTime::fromDateTime(const QDateTime& value)
{
    const QString format = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");
    // A wall-clock value travels as the instant this computer's clock showed it.
    if (value.timeSpec() == Qt::UTC) return XsDateTime(text::utcFromWallClock(value).toString(format) + u'Z');
    const int offset = value.offsetFromUtc();
    const int minutes = qAbs(offset) / 60;
    return XsDateTime(value.toString(format) + QStringLiteral("%1%2:%3")
                                                   .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                                                   .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                                                   .arg(minutes % 60, 2, 10, QLatin1Char('0')));
}

QDateTime XsDateTime::toDateTime() const
{
    static const QRegularExpression re(
        QStringLiteral("\\A(-?\\d{4,})-(\\d\\d)-(\\d\\d)T(\\d\\d):(\\d\\d):(\\d\\d)(?:\\.(\\d+))?(Z|([+-])("
                       "\\d\\d):(\\d\\d))?\\z"));
    const auto m = re.match(text());
    if (!m.hasMatch()) return {};
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const int ms = (m.captured(7) + QStringLiteral("000")).left(3).toInt();
    const QTime time(m.captured(4).toInt() % 24, m.captured(5).toInt(), m.captured(6).toInt(), ms);
    // Without an offset the value is a wall-clock date and time, which no zone
    // of the machine moves; one with "Z" or an offset is an instant, read as
    // what this computer's clock showed then.
    QDateTime dt = text::wallClock(date, time);
    if (m.captured(4) == QLatin1String("24")) dt = dt.addDays(1);
    if (m.captured(8).isEmpty()) return dt;
    if (m.captured(8) != QLatin1String("Z")) {
        const int offset = (m.captured(10).toInt() * 60 + m.captured(11).toInt()) * 60;
        dt.setOffsetFromUtc(m.captured(9) == QLatin1String("-") ? -offset : offset);
    }
    return text::wallClockFromUtc(dt);
}

} // namespace soap
