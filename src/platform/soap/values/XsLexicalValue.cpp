/*
 * Trims and checks a text through the subclass before storing it, so a refused text leaves the old
 * value.
 */
#include "platform/soap/values/XsLexicalValue.h"

#include "platform/soap/ConversionError.h"

namespace soap {

void XsLexicalValue::setText(const QString& text)
{
    const QString t = text.trimmed();
    if (!isValid(t))
        throw ConversionError(
            QStringLiteral("\"%1\" is not a valid xsd:%2").arg(text, QString::fromLatin1(xsdName())));
    m_text = t;
}

} // namespace soap
