/*
 * Expands the contract in PEGAS_ProviderBookingManagement.def into the unit's definitions.
 */
#include "services/PEGAS_ProviderBookingManagement.h"

#define SOAP_UNIT PEGAS_ProviderBookingManagement
#define SOAP_CONTRACT "services/PEGAS_ProviderBookingManagement.def"
#include "platform/soap/contract/ContractDefinitions.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
