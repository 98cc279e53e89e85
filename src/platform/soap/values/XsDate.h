/*
 * Holds a calendar day as checked text and converts it to and from QDate.
 */
#pragma once

#include "platform/soap/values/XsLexicalValue.h"

#include <QDate>

namespace soap {

// xsd:date kept lexically.
class XsDate : public XsLexicalValue
{
public:
    XsDate() = default;
    explicit XsDate(const QString& text) { setText(text); }
    static XsDate fromDate(const QDate& date) { return XsDate(date.toString(Qt::ISODate)); }
    // Cuts any zone: "2024-05-01+02:00" gives 1 May 2024.
    QDate toDate() const { return QDate::fromString(text().left(10), Qt::ISODate); }

    const char* xsdName() const override { return "date"; }

protected:
    bool isValid(const QString& text) const override;
};

} // namespace soap
