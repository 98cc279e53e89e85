#pragma once

// The Link integrator's e-invoice contract: interface LinkEntServSoap, the
// class responseResult, the raw-XML document type and RegisterWSDLLinkEnt.
// Registered at start-up; no client calls it yet.

#define SOAP_UNIT WSDLLinkEnt
#define SOAP_CONTRACT "einvoice/WSDLLinkEnt.def"
#include "platform/soap/contract/ContractDeclarations.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
