#pragma once

#include <QString>
#include <optional>

namespace text {

// The number a user typed or a file holds: blanks around it dropped, an
// optional sign, "." or the Turkish "," as the decimal separator, an optional
// exponent; "." groups thousands where the text holds a "," as well or more
// than one "." ("1.234,5", "12.345.678"). Anything else is refused (nullopt):
// "inf", "nan", hexadecimal, grouping by ",", values beyond a double's range.
std::optional<double> numberFromText(const QString& Text);

} // namespace text
