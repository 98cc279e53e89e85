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

    // Milliseconds and the value's offset; a wall-clock value (spec UTC) as
    // the UTC instant this computer's clock showed it, marked "Z".
    static XsDateTime fromDateTime(const QDateTime& value);
    // A wall-clock value: the text's own date and time without an offset,
    // with "Z" or an offset the time this computer's clock showed then.
    // Fraction digits beyond milliseconds are cut.
    QDateTime toDateTime() const;

    const char* xsdName() const override { return "dateTime"; }

protected:
    bool isValid(const QString& text) const override;
};

} // namespace soap
