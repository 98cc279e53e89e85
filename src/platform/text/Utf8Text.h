#pragma once

#include <QString>

namespace text {

// The text of UTF-8 bytes, exactly as QString::fromUtf8 gives it. Short texts
// of ASCII and two-byte letters (Turkish, Latin, Greek, Cyrillic) are decoded
// in one pass of their own; any other byte leaves the text to Qt.
QString fromUtf8(const char* bytes, qsizetype size);

} // namespace text
