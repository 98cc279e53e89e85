#include "platform/text/XmlText.h"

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
    const QString code = QString::number(s.at(at).unicode(), 16).toUpper().rightJustified(4, u'0');
    return QStringLiteral("%1: the character U+%2 at position %3 cannot be written in XML")
        .arg(where, code)
        .arg(at + 1);
}

} // namespace text
