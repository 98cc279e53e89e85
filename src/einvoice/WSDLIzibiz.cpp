/*
 * Expands the WSDLIzibiz contract list into the definitions behind its header.
 */
#include "einvoice/WSDLIzibiz.h"

#define SOAP_UNIT WSDLIzibiz
#define SOAP_CONTRACT "einvoice/WSDLIzibiz.def"
#include "platform/soap/contract/ContractDefinitions.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
