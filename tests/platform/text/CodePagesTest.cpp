/*
 * Checks the conversion between QString and the bytes of the code pages Cp1254 and Cp857, the test
 * for well-formed UTF-8, and the choice of encoding when a text is written back. Encoding puts a
 * question mark where a character has no byte, and canEncode and unencodableCharacters tell
 * beforehand whether and where that would happen. The write-back test joins these parts by reading
 * the produced bytes again, UTF-8 first and code page second.
 */
#include "platform/text/CodePages.h"

#include <gtest/gtest.h>

using namespace text;

namespace {

// Six small letters, then their capitals. The byte strings in the TurkishLetters test follow the
// same order, so a change here must be made there too.
const QString kTurkishLetters = QStringLiteral("ğüşıöçĞÜŞİÖÇ");

TEST(CodePages, AsciiPassesThroughBothWays)
{
    QByteArray ascii;
    // Stops before 0x80, where the two code pages part: that byte is € in Cp1254 but Ç in Cp857.
    for (int b = 0; b < 0x80; ++b)
        ascii.append(char(b));
    for (const CodePage cp : {CodePage::Cp1254, CodePage::Cp857}) {
        EXPECT_EQ(decode(ascii, cp), QString::fromLatin1(ascii));
        EXPECT_EQ(encode(QString::fromLatin1(ascii), cp), ascii);
    }
}

TEST(CodePages, TurkishLetters)
{
    const QByteArray cp1254("\xF0\xFC\xFE\xFD\xF6\xE7\xD0\xDC\xDE\xDD\xD6\xC7");
    const QByteArray cp857("\xA7\x81\x9F\x8D\x94\x87\xA6\x9A\x9E\x98\x99\x80");
    EXPECT_EQ(encode(kTurkishLetters, CodePage::Cp1254), cp1254);
    EXPECT_EQ(decode(cp1254, CodePage::Cp1254), kTurkishLetters);
    EXPECT_EQ(encode(kTurkishLetters, CodePage::Cp857), cp857);
    EXPECT_EQ(decode(cp857, CodePage::Cp857), kTurkishLetters);
    EXPECT_EQ(encode(QStringLiteral("€"), CodePage::Cp1254), QByteArray("\x80"));
    EXPECT_EQ(decode("\xB3", CodePage::Cp857), QStringLiteral("│"));
}

TEST(CodePages, EveryCp1254ByteSurvivesARoundTrip)
{
    // CP1254 leaves some bytes unassigned. They too must decode to distinct characters that encode
    // back, or they would return as question marks.
    QByteArray all;
    for (int b = 0; b < 0x100; ++b)
        all.append(char(b));
    const QString decoded = decode(all, CodePage::Cp1254);
    EXPECT_TRUE(canEncode(decoded, CodePage::Cp1254));
    EXPECT_EQ(encode(decoded, CodePage::Cp1254), all);
}

TEST(CodePages, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    EXPECT_EQ(encode(QStringLiteral("a✓b"), CodePage::Cp1254), QByteArray("a?b"));
    EXPECT_EQ(encode(QStringLiteral("€"), CodePage::Cp857), QByteArray("?"));
    // The emoji takes two UTF-16 units in the QString but yields a single question mark.
    EXPECT_EQ(encode(QStringLiteral("x😀y"), CodePage::Cp857), QByteArray("x?y"));
    EXPECT_FALSE(canEncode(QStringLiteral("a✓"), CodePage::Cp1254));
    EXPECT_TRUE(canEncode(kTurkishLetters, CodePage::Cp857));
    // Here an unassigned byte decodes to the replacement character, so a round trip of all bytes
    // is not promised for Cp857.
    EXPECT_EQ(decode("\xD5", CodePage::Cp857), QString(QChar(0xFFFD)));
}

TEST(CodePages, RecognisesWellFormedUtf8)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool valid;
    };
    // The refused rows each break one rule: C0 AF spends two bytes on a slash that needs one, ED
    // A0 80 is the surrogate D800, and F4 90 80 80 would be 110000 hex, just past the last code
    // point.
    const Case cases[] = {
        {"empty", "", true},
        {"ascii", "Server=host", true},
        {"turkish",
         "\xC5\x9F"
         "ube",
         true},
        {"emoji", "\xF0\x9F\x98\x80", true},
        {"cp1254 byte",
         "\xFE"
         "ube",
         false},
        {"truncated", "\xC5", false},
        {"overlong", "\xC0\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"lone continuation", "\x80", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << c.name;
}

// A file read in a code page is written back in it only while the bytes read
// back (UTF-8 first, as the readers do) as the same text; else it becomes UTF-8.
TEST(CodePages, WriteBackKeepsTheCodePageOnlyWhileTheTextReadsBackTheSame)
{
    // "Ã¼" is C3 BC in Cp1254, which is also valid UTF-8 for ü. A reader trying UTF-8 first would
    // show the wrong letter, so the code page is given up.
    const struct
    {
        const char* name;
        QString text;
        std::optional<CodePage> readIn;
        bool codePageKept;
    } cases[] = {
        {"Turkish letters", kTurkishLetters, CodePage::Cp1254, true},
        {"ascii", QStringLiteral("plain"), CodePage::Cp1254, true},
        {"emoji", QStringLiteral("not 😀"), CodePage::Cp1254, false},
        {"CJK", QStringLiteral("中"), CodePage::Cp1254, false},
        {"euro in CP857", QStringLiteral("€"), CodePage::Cp857, false},
        {"bytes that pass for UTF-8", QStringLiteral("Ã¼"), CodePage::Cp1254, false},
        {"read as UTF-8", kTurkishLetters, std::nullopt, false},
    };
    for (const auto& c : cases) {
        const QByteArray bytes = encodeForWriteBack(c.text, c.readIn);
        const QString readBack =
            isValidUtf8(bytes) ? QString::fromUtf8(bytes) : decode(bytes, CodePage::Cp1254);
        EXPECT_EQ(readBack, c.text) << c.name;
        // Without a code page there is nothing to compare with, and codePageKept has no meaning in
        // that row.
        if (c.readIn) {
            EXPECT_EQ(bytes == encode(c.text, *c.readIn), c.codePageKept) << c.name;
        }
    }
}

TEST(CodePages, UnencodableCharactersAreNamedOnceEach)
{
    // Each character is listed once, in order of first appearance, and an emoji stays whole as one
    // entry.
    EXPECT_EQ(unencodableCharacters(QStringLiteral("Şeker"), CodePage::Cp857), QStringList());
    EXPECT_EQ(unencodableCharacters(QStringLiteral("a€b😀c€😀中"), CodePage::Cp857),
              (QStringList{"€", "😀", "中"}));
    EXPECT_EQ(unencodableCharacters(QStringLiteral("€"), CodePage::Cp1254), QStringList());
}

} // namespace
