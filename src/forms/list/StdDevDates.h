#pragma once

#include <QDate>
#include <QPair>
#include <QStringList>

// The date ranges of the list form's date bar.

using DateRange = QPair<QDate, QDate>;

// The range a first date box's tag presets: 1 today, 2 this month, 3 this
// year, 4 today to the month's end; any other tag today (no shared report
// dates exist).
DateRange DatePresetRange(int Tag, const QDate& Today);

// The items of the period list, in order.
QStringList DatePeriodNames();
// The range of period Index: today, this week (Monday to Sunday), this month,
// last month, this year; an index out of range gives today.
DateRange DatePeriodRange(int Index, const QDate& Today);
