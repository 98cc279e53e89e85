#pragma once

#include <QString>

// The key form of dictionary and message texts: trimmed, Turkish letters
// folded to ASCII, every "&" removed, upper case by the ASCII rule.
QString FoldTurkishChars(const QString& Text);

// The number in the general format (up to 15 significant digits, as the
// original's FloatToStr) with "." as the decimal separator whatever the locale.
QString FloatToStrDot(double Value);
