#pragma once

#include "platform/text/FormatSettings.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace text {

// FormatFloat: sections separated by ";" (positive;negative;zero), "#", "0",
// ",", ".", quoted literals, E+/E- notation.
QString formatFloat(const QString& format, double value, const FormatSettings& fs);

// FormatDateTime: d dd ddd dddd ddddd dddddd m mm mmm mmmm yy yyyy h hh n nn
// s ss z zzz t tt c am/pm a/p ampm / :, "m" after "h" means minutes, quoted literals.
QString formatDateTime(const QString& format, const QDateTime& value, const FormatSettings& fs);
// Same on a Delphi date-time (days since 1899-12-30, time as fraction).
QString formatDateTime(const QString& format, double delphiDateTime, const FormatSettings& fs);

// Format: %d %u %s %f %n %e %g %x %m with index, "-" left justify, width and
// precision ("%2.2n", "%-10s", "%*d"). Throws FormatError on a mismatch
// between the format and its arguments.
QString format(const QString& format, const QVariantList& args, const FormatSettings& fs);

struct FormatError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

} // namespace text
