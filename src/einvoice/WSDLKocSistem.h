#pragma once

// The KocSistem integrator's e-invoice connector: interface ConnectorSoap with
// its UserCredentials header, the document and user classes and
// RegisterWSDLKocSistem. Registered at start-up; no client calls it yet.

#define SOAP_UNIT WSDLKocSistem
#define SOAP_CONTRACT "einvoice/WSDLKocSistem.def"
#include "platform/soap/contract/ContractDeclarations.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
