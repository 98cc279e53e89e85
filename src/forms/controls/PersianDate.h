#pragma once

#include "platform/stop/UserError.h"

#include <QString>
#include <QtGlobal>
#include <array>
#include <stdexcept>

// Solar (Persian) time stamp: Date counts days from the day before
// 1 Farvardin 1 (that day is 1), Time the milliseconds of the day.
struct TPersianTimeStamp
{
    int Date = 0;
    int Time = 0;
};

// A decoded solar date and time. DayOfWeek 0 is Saturday.
struct TPersianSystemTime
{
    quint16 Year = 0;
    quint16 Month = 0;
    quint16 DayOfWeek = 0;
    quint16 Day = 0;
    quint16 Hour = 0;
    quint16 Minute = 0;
    quint16 Second = 0;
    quint16 Millisecond = 0;
};

// The formatting texts of solar dates.
struct TPersianFormatSettings
{
    QString DateSeparator;
    QString TimeSeparator;
    QString ShortDateFormat;
    QString LongDateFormat;
    QString ShortTimeFormat;
    QString LongTimeFormat;
    QString TimeAMString;
    QString TimePMString;
    std::array<QString, 12> ShortMonthNames;
    std::array<QString, 12> LongMonthNames;
    std::array<QString, 7> ShortDayNames; // from Saturday
    std::array<QString, 7> LongDayNames;
};

extern const TPersianFormatSettings PersianFormatSettings;

// A time stamp or date-time that has no solar date.
struct EPersianConvertError : stop::UserError
{
    using stop::UserError::UserError;
};

// Solar leap years follow the 2820-year cycle.
bool IsPersianLeapYear(int Year);
// From the system's date-time (days since 1899-12-30, time of day as fraction).
TPersianTimeStamp DateTimeToPersianTimeStamp(double DateTime);
// Throws EPersianConvertError for a stamp before 1 Farvardin 1.
TPersianSystemTime DecodePersianTimeStamp(TPersianTimeStamp TimeStamp);
// Formats with the date-format codes (d m y h n s z t c am/pm a/p ampm / :,
// quoted literals); an empty format means "c".
QString FormatPersianDateTime(const QString& Format, const TPersianSystemTime& DateTime,
                              const TPersianFormatSettings& Settings = PersianFormatSettings);
// The solar date as yyyy/MM/dd.
QString PersianDateToStr(double DateTime);
