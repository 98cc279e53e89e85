/*
 * Expands the WSDLEDM contract list into the definitions behind its header.
 */
#include "einvoice/WSDLEDM.h"

#define SOAP_UNIT WSDLEDM
#define SOAP_CONTRACT "einvoice/WSDLEDM.def"
#include "platform/soap/contract/ContractDefinitions.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
