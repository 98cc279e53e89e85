#pragma once

#include <QString>

// The reversible scramble of stored passwords (user passwords and the
// password of Database.Ini): three decimal digits per character. Characters
// from U+0000 to U+03E7 can be stored (Latin letters with every Turkish one);
// ScramblePassword throws std::invalid_argument for any other.
QString ScramblePassword(const QString& Password);
// Reads the digits in groups of three; a shorter rest is ignored, and so is a
// group that holds anything but digits.
QString UnscramblePassword(const QString& Digits);
