#pragma once

#include <QDateTime>

namespace text {

// Day 0 of Delphi's TDateTime, 1899-12-30: the empty date, and the date of a bare time.
QDate delphiZeroDate();
// A bare time of day as a date-time: on day 0.
QDateTime onDelphiZeroDate(const QTime& time);

// Delphi's TDateTime: days since day 0, the time of day as fraction.
double toDelphiDateTime(const QDateTime& value);
double toDelphiDate(const QDate& value);
QDateTime fromDelphiDateTime(double value);

} // namespace text
