#pragma once

// The identity-number service contract: interface KPSPublicWebServiceSoap, its
// message classes and RegisterkpsPublic. A caller builds the interface over its
// own HttpRio (no endpoint is built in).

#define SOAP_UNIT kpsPublic
#define SOAP_CONTRACT "services/kpsPublic.def"
#include "platform/soap/contract/ContractDeclarations.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
