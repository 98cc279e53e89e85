/*
 * Turns a tag or period index and a given day into a first and last date, both inclusive; the
 * caller supplies the day, so the clock is never read here.
 */
#include "forms/list/StdDevDates.h"

namespace {

DateRange month(const QDate& Day)
{
    const QDate first(Day.year(), Day.month(), 1);
    // Stepping back from the next month's first day finds the month's length: February 2024 ends
    // on the 29th.
    return {first, first.addMonths(1).addDays(-1)};
}

DateRange year(const QDate& Day)
{
    return {QDate(Day.year(), 1, 1), QDate(Day.year(), 12, 31)};
}

} // namespace

DateRange DatePresetRange(int Tag, const QDate& Today)
{
    switch (Tag) {
    case 2:
        return month(Today);
    case 3:
        return year(Today);
    case 4:
        return {Today, month(Today).second};
    default:
        return {Today, Today};
    }
}

QStringList DatePeriodNames()
{
    return {QStringLiteral("Bugün"), QStringLiteral("Bu Hafta"), QStringLiteral("Bu Ay"),
            QStringLiteral("Geçen Ay"), QStringLiteral("Bu Yıl")};
}

DateRange DatePeriodRange(int Index, const QDate& Today)
{
    switch (Index) {
    case 1: {
        // dayOfWeek runs from 1 for Monday to 7 for Sunday, so a Wednesday (3) goes back two days.
        const QDate monday = Today.addDays(1 - Today.dayOfWeek());
        return {monday, monday.addDays(6)};
    }
    case 2:
        return month(Today);
    case 3:
        // addMonths clamps the day, so 31 March lands at February's end, not in March.
        return month(Today.addMonths(-1));
    case 4:
        return year(Today);
    default:
        return {Today, Today};
    }
}
