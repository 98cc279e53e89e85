#pragma once

// The Izibiz e-archive contract: interface EFaturaArchivePort, its message
// classes, named simple types, arrays, enumerations and the fault class
// RequestFault, the proxy getter GetEFaturaArchivePort and
// RegisterWSDLIziBizArsiv. Registered at start-up; no client calls it yet.

#define SOAP_UNIT WSDLIziBizArsiv
#define SOAP_CONTRACT "einvoice/WSDLIziBizArsiv.def"
#include "platform/soap/contract/ContractDeclarations.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
