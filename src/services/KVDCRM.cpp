/*
 * Expands the contract in KVDCRM.def into the unit's definitions.
 */
#include "services/KVDCRM.h"

#define SOAP_UNIT KVDCRM
#define SOAP_CONTRACT "services/KVDCRM.def"
#include "platform/soap/contract/ContractDefinitions.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
