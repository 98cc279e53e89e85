#pragma once

// The KocSistem integrator's e-archive processing contract: interface IProcess,
// its request and result data contracts, enumerations and
// RegisterWSDLKocSistemArsiv. Registered at start-up; no client calls it yet.

#define SOAP_UNIT WSDLKocSistemArsiv
#define SOAP_CONTRACT "einvoice/WSDLKocSistemArsiv.def"
#include "platform/soap/contract/ContractDeclarations.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
