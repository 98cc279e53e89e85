/*
 * Expands the WSDLEdokSis1 contract list into the definitions behind its header.
 */
#include "einvoice/WSDLEdokSis1.h"

#define SOAP_UNIT WSDLEdokSis1
#define SOAP_CONTRACT "einvoice/WSDLEdokSis1.def"
#include "platform/soap/contract/ContractDefinitions.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
