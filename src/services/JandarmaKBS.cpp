/*
 * Expands the contract in JandarmaKBS.def into the unit's definitions.
 */
#include "services/JandarmaKBS.h"

#define SOAP_UNIT JandarmaKBS
#define SOAP_CONTRACT "services/JandarmaKBS.def"
#include "platform/soap/contract/ContractDefinitions.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
