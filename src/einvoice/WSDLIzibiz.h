#pragma once

// The Izibiz e-invoice contract: interface EFaturaOIBPort, its message classes,
// arrays, enumerations and the fault class RequestFault, the proxy getter
// GetEFaturaOIBPort and RegisterWSDLIzibiz. Registered at start-up; no client
// calls it yet.

#define SOAP_UNIT WSDLIzibiz
#define SOAP_CONTRACT "einvoice/WSDLIzibiz.def"
#include "platform/soap/contract/ContractDeclarations.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
