#include "platform/text/WallClock.h"

#include <ctime>

namespace text {

namespace {

// The offset of this computer's zone from UTC at an instant, in seconds.
qint64 localOffsetAt(qint64 utcMSecs)
{
    return QDateTime::fromMSecsSinceEpoch(utcMSecs, Qt::LocalTime).offsetFromUtc();
}

} // namespace

QDateTime wallClock(const QDate& date, const QTime& time)
{
    return QDateTime(date, time.isValid() ? time : QTime(0, 0), Qt::UTC);
}

QDateTime wallClock(const QDateTime& dateTime)
{
    if (!dateTime.isValid()) return {};
    if (dateTime.timeSpec() == Qt::UTC) return dateTime;
    return wallClock(dateTime.date(), dateTime.time());
}

// The local date and time as they read, taken as UTC without converting them:
// the instant moved by the zone's offset then, as the zone was last set
// (tzset), with no local date and time worked out by Qt on the way.
QDateTime currentWallClock()
{
    const qint64 utcMSecs = QDateTime::currentMSecsSinceEpoch();
    const std::time_t seconds = std::time_t(utcMSecs / 1000);
    std::tm local;
    if (!localtime_r(&seconds, &local)) {
        QDateTime now = QDateTime::currentDateTime();
        now.setTimeSpec(Qt::UTC);
        return now;
    }
    return QDateTime::fromMSecsSinceEpoch(utcMSecs + qint64(local.tm_gmtoff) * 1000, Qt::UTC);
}

// The parser reads local time unless the text names its zone: "Z" read by
// "t" makes it UTC, where every date and time exists.
QDateTime wallClockFromString(const QString& text, const QString& format)
{
    return QDateTime::fromString(text + QLatin1Char('Z'), format + QLatin1Char('t'));
}

QDateTime wallClockFromIsoText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() < 10) return {};
    const QDate date = QDate::fromString(trimmed.left(10), Qt::ISODate);
    if (!date.isValid()) return {};
    if (trimmed.size() == 10) return wallClock(date, QTime(0, 0));
    const QChar separator = trimmed.at(10);
    if (separator != QLatin1Char(' ') && separator != QLatin1Char('T')) return {};
    QString clock = trimmed.mid(11);
    for (qsizetype i = 0; i < clock.size(); ++i)
        if (clock[i] == QLatin1Char('Z') || clock[i] == QLatin1Char('z') || clock[i] == QLatin1Char('+') ||
            clock[i] == QLatin1Char('-')) {
            clock.truncate(i);
            break;
        }
    const QTime time = QTime::fromString(clock, Qt::ISODateWithMs);
    return time.isValid() ? wallClock(date, time) : QDateTime();
}

QDateTime utcFromWallClock(const QDateTime& value)
{
    if (!value.isValid()) return {};
    if (value.timeSpec() != Qt::UTC) return value.toUTC();
    // The offsets in force a day before and after (no zone changes twice in
    // two days), and at the value read as UTC.
    constexpr qint64 day = 24 * 3600 * 1000LL;
    const qint64 shown = value.toMSecsSinceEpoch();
    const qint64 before = localOffsetAt(shown - day);
    qint64 instant = shown - before * 1000;
    bool found = false;
    for (const qint64 offset : {before, localOffsetAt(shown + day), localOffsetAt(shown)}) {
        const qint64 candidate = shown - offset * 1000;
        if (localOffsetAt(candidate) != offset) continue; // the clock does not show the value then
        if (!found || candidate < instant) instant = candidate;
        found = true;
    }
    return QDateTime::fromMSecsSinceEpoch(instant, Qt::UTC);
}

QDateTime wallClockFromUtc(const QDateTime& instant)
{
    if (!instant.isValid()) return {};
    const QDateTime local = instant.toLocalTime();
    return wallClock(local.date(), local.time());
}

} // namespace text
