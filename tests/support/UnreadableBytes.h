#pragma once

#include <QByteArray>
#include <QString>

namespace testsupport {

// Text as UTF-16 bytes, with or without a byte-order mark.
inline QByteArray utf16Bytes(const QString& text, bool bigEndian, bool bom)
{
    QByteArray bytes = bom ? (bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE")) : QByteArray();
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        bytes += bigEndian ? QByteArray{&high, 1} + QByteArray{&low, 1}
                           : QByteArray{&low, 1} + QByteArray{&high, 1};
    }
    return bytes;
}

// 4 KB of repeatable bytes that are no text.
inline QByteArray pseudoRandomBytes(quint32 seed)
{
    QByteArray bytes;
    quint32 state = seed;
    for (int i = 0; i < 4096; ++i) {
        state = state * 1103515245u + 12345u;
        bytes += char(state >> 16);
    }
    return bytes;
}

} // namespace testsupport
