/*
 * Expands the WSDLIngBank contract list into the definitions behind its header.
 */
#include "einvoice/WSDLIngBank.h"

#define SOAP_UNIT WSDLIngBank
#define SOAP_CONTRACT "einvoice/WSDLIngBank.def"
#include "platform/soap/contract/ContractDefinitions.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
