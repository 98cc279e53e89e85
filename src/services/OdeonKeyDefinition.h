#pragma once

// The tour operator's reference-data contract: interface KeyDefinitionSoap
// with its AuthHeader, the HTTP ports KeyDefinitionHttpGet/KeyDefinitionHttpPost
// and RegisterOdeonKeyDefinition. A caller builds KeyDefinitionSoap over its own
// HttpRio and attaches its header there.

#define SOAP_UNIT OdeonKeyDefinition
#define SOAP_CONTRACT "services/OdeonKeyDefinition.def"
#include "platform/soap/contract/ContractDeclarations.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
