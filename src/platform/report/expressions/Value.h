#pragma once

#include "platform/text/FormatSettings.h"

#include <QVariant>

namespace report::value {

// Values of expressions are QVariants holding null, bool, qlonglong, double,
// QString, QDate, QTime or QDateTime. Dates compute as Delphi date-times
// (days since 1899-12-30, the time of day as fraction).

bool isNull(const QVariant& v);
bool isInteger(const QVariant& v);
bool isNumber(const QVariant& v); // integer or floating
bool isDateTime(const QVariant& v);
bool isText(const QVariant& v);

// Numbers as themselves, dates as Delphi date-times, text parsed ("." or ","
// as decimal point). Throws ExpressionError when the value is no number.
double toDouble(const QVariant& v);
qlonglong toInteger(const QVariant& v);
// bool, non-zero numbers, "True"/"False"; null is false.
bool toBool(const QVariant& v);
// A Delphi date-time of v (a date, or a number of days).
QDateTime toDateTime(const QVariant& v);

// Text of a value without a display format: FloatToStr for numbers, the
// short date, long time or both for date-times, "True"/"False".
QString toText(const QVariant& v, const text::FormatSettings& fs);

// Arithmetic with Delphi variant rules: null propagates, text + anything
// concatenates, integer operands stay integers except for "/", date plus
// number gives a date-time, date minus date gives days.
QVariant add(const QVariant& a, const QVariant& b, const text::FormatSettings& fs);
QVariant subtract(const QVariant& a, const QVariant& b);
QVariant multiply(const QVariant& a, const QVariant& b);
QVariant divide(const QVariant& a, const QVariant& b);
QVariant intDivide(const QVariant& a, const QVariant& b);
QVariant modulo(const QVariant& a, const QVariant& b);
QVariant negate(const QVariant& a);

// Three-way comparison: numbers and dates by value, otherwise as text
// (case-sensitive); null sorts first and equals only null.
int compare(const QVariant& a, const QVariant& b, const text::FormatSettings& fs);
bool equals(const QVariant& a, const QVariant& b, const text::FormatSettings& fs);

} // namespace report::value
