/*
 * Expands the shared SOAP definitions template for the contract in SOAP_CONTRACT.
 */
#include "services/ttmesaj.h"

#define SOAP_UNIT ttmesaj
#define SOAP_CONTRACT "services/ttmesaj.def"
#include "platform/soap/contract/ContractDefinitions.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
