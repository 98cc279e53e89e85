#pragma once

// The EDM integrator's e-invoice contract: interface EFaturaEDMPort, its
// request and response wrappers, the invoice, envelope and user types, the fault
// RequestFault and RegisterWSDLEDM. Registered at start-up; no client calls it yet.

#define SOAP_UNIT WSDLEDM
#define SOAP_CONTRACT "einvoice/WSDLEDM.def"
#include "platform/soap/contract/ContractDeclarations.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
