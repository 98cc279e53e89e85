/*
 * Holds a duration as checked text; at least one part is required, also after a T, so "P1DT" is
 * refused.
 */
#pragma once

#include "platform/soap/values/XsLexicalValue.h"

namespace soap {

// xsd:duration kept lexically ("P1DT2H", "-PT0.5S").
class XsDuration : public XsLexicalValue
{
public:
    XsDuration() = default;
    explicit XsDuration(const QString& text) { setText(text); }

    const char* xsdName() const override { return "duration"; }

protected:
    bool isValid(const QString& text) const override;
};

} // namespace soap
