#pragma once

// The CyberSoft e-archive contract: interface EarsivWebService (rpc style), its
// message classes, resultExtra and belgeFormatiEnum, the proxy getter
// GetEarsivWebService and RegisterWSDLCyberSoftArsiv (which registers
// EntCyberSoft's header type into the binding as well). Registered at start-up;
// no client calls it yet.

#define SOAP_UNIT WSDLCyberSoftArsiv
#define SOAP_CONTRACT "einvoice/WSDLCyberSoftArsiv.def"
#include "platform/soap/contract/ContractDeclarations.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
