#pragma once

#include <QString>

namespace text {

// The conversion error of a text that is no integer: "'abc' is not a valid integer value".
QString notAnIntegerMessage(const QString& text);

// The integer a text holds (blanks around it allowed); any other text throws
// std::invalid_argument with notAnIntegerMessage.
int strToInt(const QString& text);

} // namespace text
