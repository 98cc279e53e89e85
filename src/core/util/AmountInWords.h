#pragma once

#include <QString>

// A money amount in Turkish words, lira and kuruş: 1234.56 gives
// "Bin ikiyüz otuz dört TL- elli altı KR". The first letter is upper case by
// the Turkish rule.
QString AmountInWords(double Amount);

// A whole number of up to fifteen digits in words, usually with a leading
// blank; empty for values <= 0. Fractions are rounded.
QString NumberToWords(double Value);

// One group of three digits ("021" gives " yirmi bir"); a shorter text is
// padded with zeros on the left. Throws std::invalid_argument on other text.
QString GroupToWords(const QString& ThreeDigits);
