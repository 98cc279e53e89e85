/*
 * Converts between calendar dates and day counts from 1899-12-30, where the time of day is a
 * fraction that increases the magnitude on both sides of day 0. Invalid dates become 0.0; numbers
 * that are not finite or too large become an invalid QDateTime.
 */
#include "platform/text/DelphiDateTime.h"

#include "platform/text/WallClock.h"

#include <cmath>

namespace text {
namespace {

constexpr qint64 kMsPerDay = 86400000;

} // namespace

QDate delphiZeroDate()
{
    return QDate(1899, 12, 30);
}

QDateTime onDelphiZeroDate(const QTime& time)
{
    return wallClock(delphiZeroDate(), time);
}

double toDelphiDate(const QDate& value)
{
    return value.isValid() ? double(delphiZeroDate().daysTo(value)) : 0.0;
}

// Before the epoch the day counts down while the time still counts up:
// -1.25 is 1899-12-29 06:00.
double toDelphiDateTime(const QDateTime& value)
{
    if (!value.isValid()) return 0.0;
    const double days = toDelphiDate(value.date());
    const double fraction = double(value.time().msecsSinceStartOfDay()) / kMsPerDay;
    return days < 0 ? days - fraction : days + fraction;
}

QDateTime fromDelphiDateTime(double value)
{
    if (!std::isfinite(value) || std::abs(value) > 1e9) return {};
    double days = std::trunc(value);
    qint64 ms = std::llround(std::abs(value - days) * kMsPerDay);
    // Rounding to milliseconds can reach a full day. The carry goes forward in time for negative
    // values too: -1.9999999999 becomes midnight of day 0.
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        days += 1;
    }
    return wallClock(delphiZeroDate().addDays(qint64(days)), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

} // namespace text
