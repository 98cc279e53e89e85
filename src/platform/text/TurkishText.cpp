#include "platform/text/TurkishText.h"

namespace text {
namespace {

constexpr char16_t kDottedCapitalI = 0x0130; // İ
constexpr char16_t kDotlessSmallI = 0x0131;  // ı

// The Turkish alphabet in its order, with q, w and x where Latin puts them.
const QString& turkishAlphabet()
{
    static const QString alphabet = QStringLiteral("abcçdefgğhıijklmnoöpqrsştuüvwxyz");
    return alphabet;
}

// Sort weight of one character, case folded: letters of the alphabet in
// Turkish order after the characters below 'a', everything else after them.
char32_t computedSortWeight(QChar c)
{
    const QChar lower = turkishLower(c);
    const qsizetype index = turkishAlphabet().indexOf(lower);
    if (index >= 0) return u'a' + char32_t(index);
    const char32_t code = lower.unicode();
    return code < u'a' ? code : code + 0x40;
}

// The weights of Latin-1 and Latin Extended-A, which hold the whole alphabet.
constexpr char16_t TabledCharacters = 0x180;

struct SortWeightTable
{
    char32_t weights[TabledCharacters];
    SortWeightTable()
    {
        for (char16_t c = 0; c < TabledCharacters; ++c)
            weights[c] = computedSortWeight(QChar(c));
    }
};

char32_t sortWeight(QChar c)
{
    static const SortWeightTable table;
    return c.unicode() < TabledCharacters ? table.weights[c.unicode()] : computedSortWeight(c);
}

} // namespace

QChar turkishUpper(QChar c)
{
    if (c == u'i') return QChar(kDottedCapitalI);
    if (c == QChar(kDotlessSmallI)) return QChar(u'I');
    return c.toUpper();
}

QChar turkishLower(QChar c)
{
    if (c == u'I') return QChar(kDotlessSmallI);
    if (c == QChar(kDottedCapitalI)) return QChar(u'i');
    return c.toLower();
}

QString turkishUpper(const QString& s)
{
    QString mapped = s;
    for (QChar& c : mapped) {
        if (c == u'i')
            c = QChar(kDottedCapitalI);
        else if (c == QChar(kDotlessSmallI))
            c = QChar(u'I');
    }
    return mapped.toUpper();
}

QString turkishLower(const QString& s)
{
    QString mapped = s;
    for (QChar& c : mapped) {
        if (c == u'I')
            c = QChar(kDotlessSmallI);
        else if (c == QChar(kDottedCapitalI))
            c = QChar(u'i');
    }
    return mapped.toLower();
}

int turkishCompareCaseInsensitive(const QString& a, const QString& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char32_t wa = sortWeight(a.at(i));
        const char32_t wb = sortWeight(b.at(i));
        if (wa != wb) return wa < wb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int turkishCompareCaseInsensitiveUtf8(const char* a, qsizetype aBytes, const char* b, qsizetype bBytes)
{
    // An ASCII character is one UTF-16 unit: the rest after an equal ASCII start compares the same.
    qsizetype i = 0;
    for (; i < aBytes && i < bBytes; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (ca >= 0x80 || cb >= 0x80) break;
        if (ca == cb) continue;
        const char32_t wa = sortWeight(QChar(ca));
        const char32_t wb = sortWeight(QChar(cb));
        if (wa != wb) return wa < wb ? -1 : 1;
    }
    if (i == aBytes || i == bBytes) return aBytes == bBytes ? 0 : (aBytes < bBytes ? -1 : 1);
    return turkishCompareCaseInsensitive(QString::fromUtf8(a + i, aBytes - i),
                                         QString::fromUtf8(b + i, bBytes - i));
}

} // namespace text
