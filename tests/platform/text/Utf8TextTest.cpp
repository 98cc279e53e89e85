#include "platform/text/Utf8Text.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace {

// Each text is read as QString::fromUtf8 reads it, inside the own pass and beside it.
TEST(Utf8Text, ReadsEveryTextAsQtDoes)
{
    const QByteArray
        texts
            [] =
                {
                    "",
                    "Kod 12",
                    "A\xc3\xa7\xc4\xb1klama sat\xc4\xb1r\xc4\xb1 7 "
                    "\xc4\x9f\xc3\xbc\xc5\x9f\x69\xc3\xb6\xc3\xa7",                     // Turkish letters
                    "\xc4\xb0STANBUL \xc3\x87\xc4\x9e\xc4\xb0\xc3\x96\xc5\x9e\xc3\x9c", // capitals
                    QByteArray("a\0b", 3),                                              // a NUL inside
                    "\xe2\x82\xac 5",         // three-byte euro sign
                    "\xf0\x9f\x98\x80 smile", // four bytes
                    "\xef\xbb\xbf"
                    "BOM",         // byte-order mark
                    "broken \xc3", // lead byte at the end
                    "lone \x80 continuation",
                    "\xc0\x80 overlong",
                    "\xc3\x28 bad second byte",
                    "\xed\xa0\x80 surrogate",
                    QByteArray(128, 'x') + "",
                    QByteArray(64, '\xc3').replace("\xc3", "\xc3\xbc"), // 128 bytes of "ü"
                    QByteArray(200, 'y') + "\xc3\xbc",
                };
    for (const QByteArray& bytes : texts) {
        const QString expected = QString::fromUtf8(bytes.constData(), bytes.size());
        const QString read = text::fromUtf8(bytes.constData(), bytes.size());
        EXPECT_EQ(read, expected) << bytes.toHex().constData();
        EXPECT_EQ(read.isNull(), expected.isNull()) << bytes.toHex().constData();
    }
}

TEST(Utf8Text, KeepsANullTextApartFromAnEmptyOne)
{
    EXPECT_TRUE(text::fromUtf8(nullptr, 0).isNull());
    EXPECT_FALSE(text::fromUtf8("", 0).isNull());
    EXPECT_EQ(text::fromUtf8("abc", -1), QStringLiteral("abc")); // up to the terminating NUL, as Qt reads it
}

} // namespace
