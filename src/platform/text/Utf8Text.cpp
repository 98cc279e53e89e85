#include "platform/text/Utf8Text.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace text {

namespace {

// Longer texts go to Qt, whose ASCII runs are decoded many bytes at a time.
constexpr qsizetype LongestOwnPass = 128;

constexpr quint64 HighBits = 0x8080808080808080ull;

// Eight bytes as eight UTF-16 units, whatever they are: the caller keeps those that are ASCII.
void widenEight(quint64 word, char16_t* out)
{
#if defined(__SSE2__)
    const __m128i bytes = _mm_cvtsi64_si128(qint64(word));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(bytes, _mm_setzero_si128()));
#else
    for (int i = 0; i < 8; ++i)
        out[i] = char16_t((word >> (8 * i)) & 0xFF);
#endif
}

// How many of the eight bytes read into word lead before the first non-ASCII one.
int leadingAscii(quint64 word)
{
    const quint64 high = word & HighBits;
    return high ? std::countr_zero(high) / 8 : 8;
}

// The UTF-16 units of ASCII and two-byte sequences; the end of what was
// written, or nullptr at the first other byte. A text never has more units
// than bytes, so eight units written ahead of a run's end stay inside out.
char16_t* decodeShortForms(const quint8* __restrict in, const quint8* end, char16_t* __restrict out)
{
    while (in < end) {
        if constexpr (std::endian::native == std::endian::little) {
            if (end - in >= 8) {
                quint64 word;
                std::memcpy(&word, in, sizeof word);
                widenEight(word, out);
                const int ascii = leadingAscii(word);
                in += ascii;
                out += ascii;
                if (ascii == 8) continue;
            }
        }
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
    // Qt keeps null and sizeless texts apart, and reads no bytes without a pointer.
    if (!bytes || size <= 0 || size > LongestOwnPass) return QString::fromUtf8(bytes, size);
    QString result(size, Qt::Uninitialized);
    char16_t* begin = reinterpret_cast<char16_t*>(result.data());
    const auto* in = reinterpret_cast<const quint8*>(bytes);
    const char16_t* end = decodeShortForms(in, in + size, begin);
    if (!end) return QString::fromUtf8(bytes, size);
    if (end - begin != size) result.truncate(end - begin);
    return result;
}

} // namespace text
