#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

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

// The characters of s the code page cannot hold, each once, in order of appearance.
QStringList unencodableCharacters(const QString& s, CodePage cp);

// The bytes of s for a file read in readIn (none: UTF-8): the code page while
// it holds every character and the bytes cannot pass for UTF-8 (readers try
// UTF-8 first), else UTF-8; the file then reads back as s.
QByteArray encodeForWriteBack(const QString& s, std::optional<CodePage> readIn);

// True when bytes are well-formed UTF-8.
bool isValidUtf8(const QByteArray& bytes);

} // namespace text
