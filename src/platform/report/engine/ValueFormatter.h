#pragma once

#include "platform/text/FormatSettings.h"

#include <QString>
#include <QVariant>

namespace report {

class DisplayFormat;

// The text a memo prints for one expression value: its display format
// (numeric through Format or FormatFloat, date-time through FormatDateTime,
// boolean texts), separators of the format over the report's locale, zeros
// hidden when asked. Throws ExpressionError when the format text is bad.
QString formatDisplayValue(const QVariant& value, const DisplayFormat* format, bool hideZeros,
                           const text::FormatSettings& fs);

} // namespace report
