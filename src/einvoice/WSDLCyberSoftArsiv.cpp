/*
 * Expands the e-archive contract list; EntCyberSoft.h supplies the header type that registration
 * also needs.
 */
#include "einvoice/WSDLCyberSoftArsiv.h"

#include "einvoice/EntCyberSoft.h"

#define SOAP_UNIT WSDLCyberSoftArsiv
#define SOAP_CONTRACT "einvoice/WSDLCyberSoftArsiv.def"
#include "platform/soap/contract/ContractDefinitions.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
