#pragma once

#include <QDateTime>

namespace text {

// Wall-clock date-times: a date and a time as written, with no zone (Delphi's
// TDateTime). They are carried in a QDateTime of spec UTC so that neither the
// machine's zone nor a daylight-saving change moves or invalidates them (a
// local 02:15 inside a spring-forward hour does not exist). addSecs adds to
// the date and time as written; comparisons compare them as written.

// The date and time as a wall-clock value; an invalid time is midnight.
QDateTime wallClock(const QDate& date, const QTime& time);
// The date and time a value shows, as a wall-clock value (invalid stays invalid).
QDateTime wallClock(const QDateTime& dateTime);
// The machine's clock: its local date and time, as a wall-clock value.
QDateTime currentWallClock();
// A text in a QDateTime format read as a wall-clock value; invalid when it does not match.
QDateTime wallClockFromString(const QString& text, const QString& format);
// "yyyy-MM-dd[Thh:mm[:ss[.zzz]]]" (blank or "T" between), an offset or "Z" ignored.
QDateTime wallClockFromIsoText(const QString& text);

// The instant (in UTC) at which this computer's clock shows a wall-clock
// value; a value that already names its zone (local, an offset) is only
// converted. Of a time shown twice (the hour a clock goes back) the first
// instant; a time inside a spring-forward gap is read with the offset before
// the gap, so it lands as far past the gap's end as it lay past its start.
QDateTime utcFromWallClock(const QDateTime& value);
// What this computer's clock showed at an instant, as a wall-clock value.
QDateTime wallClockFromUtc(const QDateTime& instant);

} // namespace text
