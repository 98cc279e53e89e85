/*
 * Checks and writes text for XML. firstNonXmlCharacter finds a unit XML cannot hold and
 * xmlTextRefusal words it as a message; the two writing functions do not check, so the check has
 * to come before them.
 */
#include "platform/text/XmlText.h"

#include <QXmlStreamWriter>

namespace text {
namespace {

bool isXmlUnit(char16_t u)
{
    if (u < 0x20) return u == 0x09 || u == 0x0A || u == 0x0D;
    return u != 0xFFFE && u != 0xFFFF;
}

} // namespace

qsizetype firstNonXmlCharacter(const QString& s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        // A complete surrogate pair is one valid character and is skipped whole; a surrogate
        // reaching the test below has no partner.
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate() || !isXmlUnit(c.unicode())) return i;
    }
    return -1;
}

QString xmlTextRefusal(const QString& s, const QString& where)
{
    const qsizetype at = firstNonXmlCharacter(s);
    if (at < 0) return {};
    // Padded to four digits and counted from 1: a 0x01 at index 2 reads as U+0001 at position 3.
    const QString code = QString::number(s.at(at).unicode(), 16).toUpper().rightJustified(4, u'0');
    return QStringLiteral("%1: the character U+%2 at position %3 cannot be written in XML")
        .arg(where, code)
        .arg(at + 1);
}

QString escapedXmlText(const QString& s)
{
    QString escaped;
    escaped.reserve(s.size());
    for (const QChar c : s) {
        switch (c.unicode()) {
        case u'&':
            escaped += QStringLiteral("&amp;");
            break;
        case u'<':
            escaped += QStringLiteral("&lt;");
            break;
        case u'>':
            escaped += QStringLiteral("&gt;");
            break;
        case u'"':
            escaped += QStringLiteral("&quot;");
            break;
        case u'\'':
            escaped += QStringLiteral("&apos;");
            break;

        default:
            escaped += c;
        }
    }
    return escaped;
}

void writeXmlCharacters(QXmlStreamWriter& writer, const QString& s)
{
    qsizetype from = 0;
    // XML parsers turn a literal carriage return into a line feed, hence the reference: "a\r\nb"
    // goes out as "a", the reference, then "\nb".
    for (qsizetype cr = s.indexOf(u'\r'); cr >= 0; cr = s.indexOf(u'\r', from)) {
        if (cr > from) writer.writeCharacters(s.mid(from, cr - from));
        writer.writeEntityReference(QStringLiteral("#13"));
        from = cr + 1;
    }
    if (from == 0)
        writer.writeCharacters(s);
    else if (from < s.size())
        writer.writeCharacters(s.mid(from));
}

} // namespace text
