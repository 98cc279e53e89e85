#pragma once

#include <QString>

// The key form of dictionary and message texts: trimmed, Turkish letters
// folded to ASCII, every "&" removed, upper case by the ASCII rule.
QString FoldTurkishChars(const QString& Text);

// The number in the general format (up to 15 significant digits, as the
// original's FloatToStr) with "." as the decimal separator whatever the locale.
QString FloatToStrDot(double Value);

// Text as one INI value: line breaks become blanks (a value holds one line).
QString SingleLineIniValue(const QString& Text);

// A value cut to at most MaxLength characters for a message: its beginning
// and its end, joined by "…".
QString ShortenedForMessage(const QString& Value, int MaxLength = 160);
