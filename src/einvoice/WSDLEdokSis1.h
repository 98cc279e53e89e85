#pragma once

// The EdokSis integrator's e-invoice contract: interface FaturaServiceSoap, the
// operation-less ports FaturaServiceHttpGet and FaturaServiceHttpPost, the
// service's messages, its invoice model and RegisterWSDLEdokSis1. Registered at
// start-up; no client calls it yet. Line references (SatirReferansi),
// SureBirimi and DokumanTipiID are unsigned bytes on this service: values stop
// at 255, and a larger one in an answer is refused naming the element.

#define SOAP_UNIT WSDLEdokSis1
#define SOAP_CONTRACT "einvoice/WSDLEdokSis1.def"
#include "platform/soap/contract/ContractDeclarations.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
