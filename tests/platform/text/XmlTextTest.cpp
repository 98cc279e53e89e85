/*
 * Checks how text is made fit for XML: finding a character that XML cannot hold, wording the
 * refusal for it, and escaping markup and carriage returns. The escaping and streaming tests parse
 * the output with QXmlStreamReader and compare it with the source text, so the exact form of the
 * escapes stays free.
 */
#include "platform/text/XmlText.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <gtest/gtest.h>

namespace {

TEST(XmlText, TheFirstCharacterXmlCannotHoldIsFound)
{
    // A surrogate pair is one valid character, while either half alone, or the two in reverse
    // order, is refused at the first bad half.
    const struct
    {
        const char* name;
        QString text;
        // Index in UTF-16 code units, counted from 0; -1 when the whole text can be written.
        qsizetype at;
    } cases[] = {
        {"plain", QStringLiteral("Şeker <&>"), -1},
        {"tab, line feed, carriage return", QStringLiteral("a\tb\nc\rd"), -1},
        {"pair", QStringLiteral("x😀"), -1},
        {"U+FFFD", QStringLiteral("\uFFFD"), -1},
        {"C0 control", QStringLiteral("ab\x01"), 2},
        {"NUL", QString(QChar(0)), 0},
        {"escape", QStringLiteral("\x1B"), 0},
        {"lone high", QStringLiteral("a") + QChar(0xD800), 1},
        {"lone low", QString(QChar(0xDC00)) + QStringLiteral("a"), 0},
        {"reversed pair", QString(QChar(0xDC00)) + QChar(0xD800), 0},
        {"U+FFFE", QStringLiteral("a\uFFFE"), 1},
        {"U+FFFF", QStringLiteral("\uFFFF"), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::firstNonXmlCharacter(c.text), c.at) << c.name;
}

TEST(XmlText, TheRefusalNamesWhereAndTheCharacter)
{
    EXPECT_EQ(text::xmlTextRefusal(QStringLiteral("ok"), QStringLiteral("Note")), QString());
    // The message counts positions from 1, so the character at index 1 is reported at position 2.
    EXPECT_EQ(text::xmlTextRefusal(QStringLiteral("a") + QChar(0xD800), QStringLiteral("Note")),
              QStringLiteral("Note: the character U+D800 at position 2 cannot be written in XML"));
    EXPECT_EQ(text::xmlTextRefusal(QStringLiteral("\x01"), QStringLiteral("Pivot field")),
              QStringLiteral("Pivot field: the character U+0001 at position 1 cannot be written in XML"));
}

// A hand-made document carries quotes and markup characters in element text
// and in either kind of quoted attribute.
TEST(XmlText, EscapedTextsReadBackInTextAndAttributes)
{
    // Holds both quote kinds because each would end one of the two attributes, and "]]>" because
    // XML forbids it bare in element text.
    const QString value = QStringLiteral("O'Neil \"x\" <a&b> ]]> ş");
    const QString escaped = text::escapedXmlText(value);
    QXmlStreamReader reader(QStringLiteral("<r a='%1' b=\"%1\">%1</r>").arg(escaped));
    ASSERT_TRUE(reader.readNextStartElement());
    EXPECT_EQ(reader.attributes().value(QLatin1String("a")).toString(), value);
    EXPECT_EQ(reader.attributes().value(QLatin1String("b")).toString(), value);
    EXPECT_EQ(reader.readElementText(), value);
}

// Streamed element text keeps its carriage returns, which a reader would
// otherwise turn into line feeds.
TEST(XmlText, StreamedTextReadsBackWithItsCarriageReturns)
{
    // Written bare, a carriage return with its line feed would come back as one line feed, and so
    // would a lone carriage return.
    for (const QString& value :
         {QStringLiteral("iki\r\nsatır\r"), QStringLiteral("\r"), QStringLiteral("a\tb\nc")}) {
        QByteArray bytes;
        QXmlStreamWriter writer(&bytes);
        writer.writeStartElement(QStringLiteral("r"));
        text::writeXmlCharacters(writer, value);
        writer.writeEndElement();
        QXmlStreamReader reader(bytes);
        ASSERT_TRUE(reader.readNextStartElement());
        EXPECT_EQ(reader.readElementText(), value) << bytes.toStdString();
    }
}

} // namespace
