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

} // namespace text
