/*
 * Expands the WSDLKocSistemArsiv contract list into the definitions behind its header.
 */
#include "einvoice/WSDLKocSistemArsiv.h"

#define SOAP_UNIT WSDLKocSistemArsiv
#define SOAP_CONTRACT "einvoice/WSDLKocSistemArsiv.def"
#include "platform/soap/contract/ContractDefinitions.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
