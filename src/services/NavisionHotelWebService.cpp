/*
 * Expands the contract in NavisionHotelWebService.def into the unit's definitions.
 */
#include "services/NavisionHotelWebService.h"

#define SOAP_UNIT NavisionHotelWebService
#define SOAP_CONTRACT "services/NavisionHotelWebService.def"
#include "platform/soap/contract/ContractDefinitions.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
