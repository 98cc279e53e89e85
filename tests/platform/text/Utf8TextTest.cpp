#include "platform/text/Utf8Text.h"

#include <QByteArray>
#include <QList>
#include <gtest/gtest.h>

namespace {

// Each text is read as QString::fromUtf8 reads it, inside the own pass and beside it.
TEST(Utf8Text, ReadsEveryTextAsQtDoes)
{
    // Plain, Turkish small and capital letters, a NUL inside, three- and four-byte
    // forms, a byte-order mark, broken forms, and texts about the own pass's limit.
    QList<QByteArray> texts = {"", "Kod 12", QByteArray("a\0b", 3), "\xe2\x82\xac 5",
                               "\xf0\x9f\x98\x80 smile"};
    texts << "A\xc3\xa7\xc4\xb1klama sat\xc4\xb1r\xc4\xb1 7 \xc4\x9f\xc3\xbc\xc5\x9f\x69\xc3\xb6\xc3\xa7";
    texts << "\xc4\xb0STANBUL \xc3\x87\xc4\x9e\xc4\xb0\xc3\x96\xc5\x9e\xc3\x9c";
    texts << "\xef\xbb\xbf"
             "BOM"
          << "broken \xc3"
          << "lone \x80 continuation"
          << "\xc0\x80 overlong";
    texts << "\xc3\x28 bad second byte"
          << "\xed\xa0\x80 surrogate";
    texts << QByteArray(128, 'x') << QByteArray(64, '\xc3').replace("\xc3", "\xc3\xbc")
          << QByteArray(200, 'y') + "\xc3\xbc";
    for (const QByteArray& bytes : texts) {
        const QString expected = QString::fromUtf8(bytes.constData(), bytes.size());
        const QString read = text::fromUtf8(bytes.constData(), bytes.size());
        EXPECT_EQ(read, expected) << bytes.toHex().constData();
        EXPECT_EQ(read.isNull(), expected.isNull()) << bytes.toHex().constData();
    }
}

// ASCII runs are read eight bytes at a time: a letter, a three-byte form or a
// broken byte at every place of runs about that size reads as Qt reads it.
TEST(Utf8Text, ReadsEveryPlaceOfAnOtherByteInAnAsciiRunAsQtDoes)
{
    const QByteArray others[] = {"\xc4\xb1", "\xe2\x82\xac", "\xc3", "\x80", "\xc0\x80"};
    for (const QByteArray& other : others) {
        for (int length = 1; length <= 40; ++length) {
            for (int at = 0; at <= length; ++at) {
                QByteArray bytes(length, 'k');
                bytes.insert(at, other);
                const QString expected = QString::fromUtf8(bytes.constData(), bytes.size());
                ASSERT_EQ(text::fromUtf8(bytes.constData(), bytes.size()), expected)
                    << bytes.toHex().constData();
            }
        }
    }
}

TEST(Utf8Text, KeepsANullTextApartFromAnEmptyOne)
{
    EXPECT_TRUE(text::fromUtf8(nullptr, 0).isNull());
    EXPECT_TRUE(text::fromUtf8(nullptr, 5).isNull()); // no pointer, whatever the size
    EXPECT_FALSE(text::fromUtf8("", 0).isNull());
    EXPECT_EQ(text::fromUtf8("abc", -1), QStringLiteral("abc")); // up to the terminating NUL, as Qt reads it
}

} // namespace
