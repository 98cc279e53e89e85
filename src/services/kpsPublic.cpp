/*
 * Expands the contract list into definitions that match the header's declarations.
 */
#include "services/kpsPublic.h"

#define SOAP_UNIT kpsPublic
#define SOAP_CONTRACT "services/kpsPublic.def"
#include "platform/soap/contract/ContractDefinitions.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
