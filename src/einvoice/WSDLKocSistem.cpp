/*
 * Expands the WSDLKocSistem contract list into the definitions behind its header.
 */
#include "einvoice/WSDLKocSistem.h"

#define SOAP_UNIT WSDLKocSistem
#define SOAP_CONTRACT "einvoice/WSDLKocSistem.def"
#include "platform/soap/contract/ContractDefinitions.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
