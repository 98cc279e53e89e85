/*
 * Expands the contract in OdeonHotel.def into the unit's definitions.
 */
#include "services/OdeonHotel.h"

#define SOAP_UNIT OdeonHotel
#define SOAP_CONTRACT "services/OdeonHotel.def"
#include "platform/soap/contract/ContractDefinitions.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
