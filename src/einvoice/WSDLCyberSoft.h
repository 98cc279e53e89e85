#pragma once

// The CyberSoft e-invoice connector contract: interface ConnectorService, its
// message classes, arrays, enumerations and fault classes, the proxy getter
// GetConnectorService and RegisterWSDLCyberSoft (which registers EntCyberSoft's
// header type into the binding as well). Registered at start-up; no client
// calls it yet. Credentials travel in EntCyberSoft::WSSecHeaderMdlIsl, added to
// the outgoing headers of each call.

#include "platform/soap/client/Remotable.h"
#include "platform/soap/contract/ContractVocabulary.h"
#include "platform/soap/message/ReadContext.h"
#include "platform/soap/message/WriteContext.h"
#include "platform/soap/values/TypeTraits.h"

namespace WSDLCyberSoft {

// The answer of efaturaKullanicisi: `return` is true exactly when the XML text
// of the response element contains ">true<". Read without the default boolean
// reading, so "TRUE", " true ", "1", "yes" or an empty element give false,
// never an error.
class efaturaKullanicisiResponse2 : public soap::Remotable
{
    SOAP_HAND_WRITTEN_CLASS

public:
    bool return_ = false;

    bool writeElement(soap::WriteContext& context, const QString& ns, const QString& name) const override;
    void afterRead(soap::ReadContext& context, const soap::XmlNode& element) override;
};

} // namespace WSDLCyberSoft

#define SOAP_UNIT WSDLCyberSoft
#define SOAP_CONTRACT "einvoice/WSDLCyberSoft.def"
#include "platform/soap/contract/ContractDeclarations.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
