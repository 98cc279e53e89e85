#pragma once

// The EdokSis integrator's e-invoice contract: interface FaturaServiceSoap, the
// operation-less ports FaturaServiceHttpGet and FaturaServiceHttpPost, the
// service's messages, its invoice model and RegisterWSDLEdokSis1. Registered at
// start-up; no client calls it yet.

#define SOAP_UNIT WSDLEdokSis1
#define SOAP_CONTRACT "einvoice/WSDLEdokSis1.def"
#include "platform/soap/contract/ContractDeclarations.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
