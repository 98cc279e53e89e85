/*
 * Converts text between UTF-16 and two single-byte code pages and decides which bytes go back into
 * a file. ASCII passes straight through; the upper half uses a table, read directly when decoding
 * and through a hash built from it when encoding. encodeForWriteBack combines the other functions:
 * it picks the code page only if no character is lost and the bytes would not be read as different
 * UTF-8 text.
 */
#include "platform/text/CodePages.h"

#include "platform/text/CodePageTables_p.h"

#include <QHash>

namespace text {
namespace {

const char16_t* highHalf(CodePage cp)
{
    return cp == CodePage::Cp1254 ? detail::kCp1254High : detail::kCp857High;
}

// Unicode code point -> byte, for the upper half of one code page.
const QHash<char16_t, char>& reverseTable(CodePage cp)
{
    static const auto build = [](const char16_t* high) {
        QHash<char16_t, char> table;
        for (int i = 0; i < 128; ++i) {
            // Entries of U+FFFD mark bytes that have no character. Leaving them out makes U+FFFD
            // itself unencodable, while decode still returns it for such a byte.
            if (high[i] != 0xFFFD) table.insert(high[i], char(0x80 + i));
        }
        return table;
    };
    // Both tables are built once, on first use, and not changed afterwards, so the returned
    // reference stays usable.
    static const QHash<char16_t, char> cp1254 = build(detail::kCp1254High);
    static const QHash<char16_t, char> cp857 = build(detail::kCp857High);
    return cp == CodePage::Cp1254 ? cp1254 : cp857;
}

// Byte for one UTF-16 unit; false when the code page has none.
bool encodeUnit(char16_t unit, CodePage cp, char& byte)
{
    if (unit < 0x80) {
        byte = char(unit);
        return true;
    }
    const auto& table = reverseTable(cp);
    const auto it = table.constFind(unit);
    if (it == table.constEnd()) return false;
    byte = it.value();
    return true;
}

} // namespace

QByteArray encode(const QString& s, CodePage cp)
{
    QByteArray out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        char byte = '?';
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
            ++i; // one '?' per character outside the BMP
        else if (!encodeUnit(c.unicode(), cp, byte))
            byte = '?';
        out.append(byte);
    }
    return out;
}

QString decode(const QByteArray& bytes, CodePage cp)
{
    const char16_t* high = highHalf(cp);
    QString out;
    out.reserve(bytes.size());
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        out.append(u < 0x80 ? QChar(u) : QChar(high[u - 0x80]));
    }
    return out;
}

bool canEncode(const QString& s, CodePage cp)
{
    char byte;
    for (const QChar c : s) {
        if (!encodeUnit(c.unicode(), cp, byte)) return false;
    }
    return true;
}

QStringList unencodableCharacters(const QString& s, CodePage cp)
{
    QStringList found;
    char byte;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const bool pair = s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate();
        const QString character = s.mid(i, pair ? 2 : 1);
        if (pair) ++i;
        if ((pair || !encodeUnit(character.at(0).unicode(), cp, byte)) && !found.contains(character))
            found << character;
    }
    return found;
}

QByteArray encodeForWriteBack(const QString& s, std::optional<CodePage> readIn)
{
    if (readIn && canEncode(s, *readIn)) {
        QByteArray bytes = encode(s, *readIn);
        // Bytes that are valid UTF-8 are kept only if they mean the same text, as pure ASCII does.
        // In Cp1254 "Ã¼" becomes C3 BC, which a UTF-8 reader would take for "ü", so that string is
        // written as UTF-8 instead.
        if (!isValidUtf8(bytes) || QString::fromUtf8(bytes) == s) return bytes;
    }
    return s.toUtf8();
}

bool isValidUtf8(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char lead = *p++;
        if (lead < 0x80) continue;
        int trail;
        char32_t cp;
        char32_t min;
        if ((lead & 0xE0) == 0xC0) {
            trail = 1, cp = lead & 0x1F, min = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            trail = 2, cp = lead & 0x0F, min = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            trail = 3, cp = lead & 0x07, min = 0x10000;
        } else {
            return false;
        }
        // Checked before the trail bytes are read, so a sequence cut off at the end is rejected
        // without reading past the buffer.
        if (end - p < trail) return false;
        for (int i = 0; i < trail; ++i, ++p) {
            if ((*p & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (*p & 0x3F);
        }
        // min rejects overlong forms: C0 80 gives 0, below 0x80. ED A0 80 gives 0xD800, a
        // surrogate, which UTF-8 does not allow either.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    }
    return true;
}

} // namespace text
