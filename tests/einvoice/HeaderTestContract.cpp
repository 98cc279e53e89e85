/*
 * Compiles the definitions of the header test contract under the headertest unit.
 */
#include "HeaderTestContract.h"

#define SOAP_UNIT headertest
#define SOAP_CONTRACT "einvoice/HeaderTestContract.def"
#include "platform/soap/contract/ContractDefinitions.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
