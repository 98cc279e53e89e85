#pragma once

// The generic e-invoice service contract: interface EFaturaSoap, its message
// classes, ERPDurum, guid, the proxy getter GetEFaturaSoap and
// RegisterWSDLEntegrasyon. Registered at start-up; no client calls it yet.

#define SOAP_UNIT WSDLEntegrasyon
#define SOAP_CONTRACT "einvoice/WSDLEntegrasyon.def"
#include "platform/soap/contract/ContractDeclarations.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
