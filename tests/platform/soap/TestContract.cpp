#include "TestContract.h"

#define SOAP_UNIT soaptest
#define SOAP_CONTRACT "platform/soap/TestContract.def"
#include "platform/soap/ContractDefinitions.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
