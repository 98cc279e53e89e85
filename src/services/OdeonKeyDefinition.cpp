/*
 * Expands the contract in OdeonKeyDefinition.def into the unit's definitions.
 */
#include "services/OdeonKeyDefinition.h"

#define SOAP_UNIT OdeonKeyDefinition
#define SOAP_CONTRACT "services/OdeonKeyDefinition.def"
#include "platform/soap/contract/ContractDefinitions.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
