#pragma once

#include "platform/soap/values/XsLexicalValue.h"

#include <QDateTime>

namespace soap {

// xsd:dateTime kept lexically; conversions to and from QDateTime on request.
class XsDateTime : public XsLexicalValue
{
public:
    XsDateTime() = default;
    explicit XsDateTime(const QString& text) { setText(text); }

    // Milliseconds and the value's offset ("Z" for UTC).
    static XsDateTime fromDateTime(const QDateTime& value);
    // Fraction digits beyond milliseconds are cut; no offset gives local time.
    QDateTime toDateTime() const;

    const char* xsdName() const override { return "dateTime"; }

protected:
    bool isValid(const QString& text) const override;
};

} // namespace soap
