/*
 * Holds a time of day as checked text, up to 24:00:00, with an optional fraction and zone.
 */
#pragma once

#include "platform/soap/values/XsLexicalValue.h"

namespace soap {

// xsd:time kept lexically.
class XsTime : public XsLexicalValue
{
public:
    XsTime() = default;
    explicit XsTime(const QString& text) { setText(text); }

    const char* xsdName() const override { return "time"; }

protected:
    bool isValid(const QString& text) const override;
};

} // namespace soap
