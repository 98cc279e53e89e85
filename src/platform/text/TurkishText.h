#pragma once

#include <QString>

namespace text {

// Turkish casing: i <-> İ, ı <-> I; every other letter by Unicode rules.
QString turkishUpper(const QString& s);
QString turkishLower(const QString& s);
QChar turkishUpper(QChar c);
QChar turkishLower(QChar c);

// Case-insensitive Turkish comparison in the order of the Turkish alphabet
// (c < ç < d, g < ğ < h, ı < i, o < ö < p, s < ş < t, u < ü < v); <0, 0 or >0.
// Used by the SQLite collation too.
int turkishCompareCaseInsensitive(const QString& a, const QString& b);
// The same comparison of two UTF-8 texts.
int turkishCompareCaseInsensitiveUtf8(const char* a, qsizetype aBytes, const char* b, qsizetype bBytes);

} // namespace text
