#pragma once

#include <QDateTime>

namespace text {

// Delphi's TDateTime: days since 1899-12-30, the time of day as fraction.
double toDelphiDateTime(const QDateTime& value);
double toDelphiDate(const QDate& value);
QDateTime fromDelphiDateTime(double value);

} // namespace text
