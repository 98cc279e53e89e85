#pragma once

// ING Bank's e-invoice contract: interface ClientEInvoiceServicesPort, its
// operation messages, the provider's invoice structure, the fault
// ProcessingFault and RegisterWSDLIngBank. Registered at start-up; no client
// calls it yet.

#define SOAP_UNIT WSDLIngBank
#define SOAP_CONTRACT "einvoice/WSDLIngBank.def"
#include "platform/soap/contract/ContractDeclarations.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
