#pragma once

// The SOAP SMS gateway contract: interface Service1Soap, its message
// classes, the proxy getter GetService1Soap and Registerttmesaj.

#define SOAP_UNIT ttmesaj
#define SOAP_CONTRACT "services/ttmesaj.def"
#include "platform/soap/contract/ContractDeclarations.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
