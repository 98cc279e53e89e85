#pragma once

#include "platform/soap/values/XsLexicalValue.h"

namespace soap {

// xsd:decimal as exact digit text; never a double, never locale-formatted.
class XsDecimal : public XsLexicalValue
{
public:
    XsDecimal() = default;
    explicit XsDecimal(const QString& text) { setText(text); }
    static XsDecimal fromInteger(qint64 value) { return XsDecimal(QString::number(value)); }

    const char* xsdName() const override { return "decimal"; }

protected:
    bool isValid(const QString& text) const override;
};

} // namespace soap
