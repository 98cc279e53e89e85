#pragma once

#include <QString>
#include <QStringView>

namespace text {

// One date and time as the format letters print it, in whatever calendar
// the caller counts: the numbers and the names of its month and weekday.
struct DateTimeParts
{
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    QStringView shortMonthName;
    QStringView longMonthName;
    QStringView shortDayName;
    QStringView longDayName;
};

// The separators and the formats that "/", ":", c, ddddd, dddddd, t, tt and
// ampm stand for.
struct DateTimeTexts
{
    QStringView dateSeparator;
    QStringView timeSeparator;
    QStringView shortDateFormat;
    QStringView longDateFormat;
    QStringView shortTimeFormat;
    QStringView longTimeFormat;
    QStringView timeAMString;
    QStringView timePMString;
};

// The format letters of FormatDateTime (see DelphiFormat.h) over given parts;
// an empty format means "c". Default formats nest one level deep.
QString formatDateTimeParts(QStringView format, const DateTimeParts& parts, const DateTimeTexts& texts);

} // namespace text
