#pragma once

// The TurkKEP integrator's contract: interface EFaturaEntegrasyon2Soap, its
// invoice, party and result classes, arrays and enumerations, and
// RegisterWSDLTurkKEP. Registered at start-up; no client calls it yet.

#define SOAP_UNIT WSDLTurkKEP
#define SOAP_CONTRACT "einvoice/WSDLTurkKEP.def"
#include "platform/soap/contract/ContractDeclarations.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
