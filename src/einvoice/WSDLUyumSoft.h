#pragma once

// The UyumSoft integration service contract: interface IIntegration, its
// message classes, list types and enumerations, UyumInv, the proxy getter
// GetIIntegration and RegisterWSDLUyumSoft (which registers the types of
// EntUyumSoft and of the UBL model into the binding as well). Registered at
// start-up; no client calls it yet.

#include "einvoice/EntUyumSoft.h"
#include "einvoice/UBLTR21.h"
#include "platform/soap/contract/ContractVocabulary.h"
#include "platform/soap/message/ReadContext.h"

namespace WSDLUyumSoft {

using UBLTR21::InvoiceType;

// An invoice read from this service, with the received element's XML text in
// OzgunXML (in-scope namespace declarations included). OzgunXML is never
// written: it is no UBL element. Not registered: written where an invoice is
// declared, it travels as the invoice type.
class UyumInv : public UBLTR21::InvoiceType
{
    SOAP_HAND_WRITTEN_CLASS

public:
    QString OzgunXML;

    void afterRead(soap::ReadContext& context, const soap::XmlNode& element) override;
};

} // namespace WSDLUyumSoft

#define SOAP_UNIT WSDLUyumSoft
#define SOAP_CONTRACT "einvoice/WSDLUyumSoft.def"
#include "platform/soap/contract/ContractDeclarations.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
