#pragma once

#include <QString>

#include <string>
#include <type_traits>

class QXmlStreamWriter;

namespace text {

// Index of the first UTF-16 unit of s that XML 1.0 cannot hold (a control
// other than tab, line feed and carriage return; a lone surrogate; U+FFFE,
// U+FFFF); -1 when every character can be written.
qsizetype firstNonXmlCharacter(const QString& s);

// Empty when s can be written as XML text; otherwise the message that refuses
// it, naming where (an element, an attribute, a field) and the character.
QString xmlTextRefusal(const QString& s, const QString& where);

// Throws Error (the caller's layer's failure) with xmlTextRefusal's message
// when s cannot be written as XML text.
template <typename Error> void requireXmlText(const QString& s, const QString& where)
{
    const QString refusal = xmlTextRefusal(s, where);
    if (refusal.isEmpty()) return;
    if constexpr (std::is_constructible_v<Error, QString>)
        throw Error(refusal);
    else
        throw Error(refusal.toStdString());
}

// s escaped for the text or a quoted attribute value of an XML document put
// together by hand: markup characters and both quotes as entities, white
// space as it is (what the peers of such documents read). s must have passed
// the check above.
QString escapedXmlText(const QString& s);

// Writes s as element text that reads back as it was: a carriage return goes
// out as a character reference.
void writeXmlCharacters(QXmlStreamWriter& writer, const QString& s);

} // namespace text
