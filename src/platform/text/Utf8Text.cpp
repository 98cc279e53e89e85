#include "platform/text/Utf8Text.h"

namespace text {

namespace {

// Longer texts go to Qt, whose ASCII runs are decoded many bytes at a time.
constexpr qsizetype LongestOwnPass = 128;

// The UTF-16 units of ASCII and two-byte sequences; the end of what was
// written, or nullptr at the first other byte.
char16_t* decodeShortForms(const quint8* __restrict in, const quint8* end, char16_t* __restrict out)
{
    while (in < end) {
        const quint8 byte = *in;
        if (byte < 0x80) {
            *out++ = byte;
            ++in;
            continue;
        }
        // 0xC0 and 0xC1 only begin overlong forms.
        if (byte < 0xC2 || byte > 0xDF || end - in < 2 || (in[1] & 0xC0) != 0x80) return nullptr;
        *out++ = char16_t(((byte & 0x1F) << 6) | (in[1] & 0x3F));
        in += 2;
    }
    return out;
}

} // namespace

QString fromUtf8(const char* bytes, qsizetype size)
{
    // Qt keeps null and sizeless texts apart.
    if (size <= 0 || size > LongestOwnPass) return QString::fromUtf8(bytes, size);
    QString result(size, Qt::Uninitialized);
    char16_t* begin = reinterpret_cast<char16_t*>(result.data());
    const auto* in = reinterpret_cast<const quint8*>(bytes);
    const char16_t* end = decodeShortForms(in, in + size, begin);
    if (!end) return QString::fromUtf8(bytes, size);
    result.truncate(end - begin);
    return result;
}

} // namespace text
