/*
 * Expands the WSDLLinkEnt contract list into the definitions behind its header.
 */
#include "einvoice/WSDLLinkEnt.h"

#define SOAP_UNIT WSDLLinkEnt
#define SOAP_CONTRACT "einvoice/WSDLLinkEnt.def"
#include "platform/soap/contract/ContractDefinitions.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
