/*
 * Expands the WSDLTurkKEP contract list into the definitions behind its header.
 */
#include "einvoice/WSDLTurkKEP.h"

#define SOAP_UNIT WSDLTurkKEP
#define SOAP_CONTRACT "einvoice/WSDLTurkKEP.def"
#include "platform/soap/contract/ContractDefinitions.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
