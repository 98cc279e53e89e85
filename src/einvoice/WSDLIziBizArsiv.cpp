/*
 * Expands the WSDLIziBizArsiv contract list into the definitions behind its header.
 */
#include "einvoice/WSDLIziBizArsiv.h"

#define SOAP_UNIT WSDLIziBizArsiv
#define SOAP_CONTRACT "einvoice/WSDLIziBizArsiv.def"
#include "platform/soap/contract/ContractDefinitions.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
