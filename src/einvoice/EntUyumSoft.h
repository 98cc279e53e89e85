#pragma once

// The SOAP header classes of the UyumSoft services: the header base
// TMndSOAPHeader, the WS-Addressing headers, the WS-Security headers in two
// variants and the WS-Security date-time TXSDateTimeWSE; RegisterEntUyumSoft.

#include "einvoice/WsNamespaces.h"
#include "platform/soap/message/ReadContext.h"
#include "platform/soap/message/SoapHeader.h"
#include "platform/soap/message/WriteContext.h"
#include "platform/soap/values/XsDateTime.h"

namespace EntUyumSoft {

// Header base: writes the mustUnderstand and actor attributes in the call's
// envelope namespace and lets a caller rename the element and choose its namespaces.
class TMndSOAPHeader : public soap::SoapHeader
{
public:
    // Writes mustUnderstand "0" when MustUnderstand is false.
    bool AlwaysMustUnderstand = false;
    // Element name; empty writes the class name.
    QString SNodeName;
    // The namespace the runtime gave on the first write, kept for later writes.
    mutable QString SNodeNamespace;
    // Namespace of the members that have none of their own; empty keeps the class's.
    mutable QString SChildNamespace;
    // Namespace of the element; empty takes the header or type registration.
    QString SHeaderNamespace;

    bool writeElement(soap::WriteContext& context, const QString& ns, const QString& name) const override;
    void afterRead(soap::ReadContext& context, const soap::XmlNode& element) override;
};

// A WS-Security date-time: whole seconds in UTC, marked "Z".
class TXSDateTimeWSE : public soap::XsDateTime
{
public:
    // Stores value, taken to UTC (a wall-clock value through this computer's
    // zone), as yyyy-mm-ddThh:nn:ssZ (no fraction).
    void SetAsDateTime(const QDateTime& value);
    QString AsXmlDateTime() const { return text(); }
};

class Created : public TXSDateTimeWSE
{
};

class Expires : public TXSDateTimeWSE
{
};

} // namespace EntUyumSoft

#define SOAP_UNIT EntUyumSoft
#define SOAP_CONTRACT "einvoice/EntUyumSoft.def"
#include "platform/soap/contract/ContractDeclarations.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
