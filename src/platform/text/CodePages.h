#pragma once

#include <QByteArray>
#include <QString>

namespace text {

enum class CodePage
{
    Cp1254,
    Cp857
};

// Single-byte code pages of the suite; bytes 0x00-0x7F pass through unchanged.
// Characters the code page cannot hold become '?'.
QByteArray encode(const QString& s, CodePage cp);
QString decode(const QByteArray& bytes, CodePage cp);
// True when every character of s has a byte in the code page.
bool canEncode(const QString& s, CodePage cp);

// True when bytes are well-formed UTF-8.
bool isValidUtf8(const QByteArray& bytes);

} // namespace text
