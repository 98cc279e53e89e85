/*
 * Expands the contract in PEGAS_ProviderUser.def into the unit's definitions.
 */
#include "services/PEGAS_ProviderUser.h"

#define SOAP_UNIT PEGAS_ProviderUser
#define SOAP_CONTRACT "services/PEGAS_ProviderUser.def"
#include "platform/soap/contract/ContractDefinitions.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
