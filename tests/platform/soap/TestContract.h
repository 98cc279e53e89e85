#pragma once

#define SOAP_UNIT soaptest
#define SOAP_CONTRACT "platform/soap/TestContract.def"
#include "platform/soap/ContractDeclarations.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
