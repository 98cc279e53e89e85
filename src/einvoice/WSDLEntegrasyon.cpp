/*
 * Expands the WSDLEntegrasyon contract list into the definitions behind its header.
 */
#include "einvoice/WSDLEntegrasyon.h"

#define SOAP_UNIT WSDLEntegrasyon
#define SOAP_CONTRACT "einvoice/WSDLEntegrasyon.def"
#include "platform/soap/contract/ContractDefinitions.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
