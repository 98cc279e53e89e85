#pragma once

// The sales-invoice synchronisation contract: interface SyncServiceSoap, its
// message classes and RegisterWsTamsoOtel. A caller builds the interface over
// its own HttpRio.

#define SOAP_UNIT WsTamsoOtel
#define SOAP_CONTRACT "services/WsTamsoOtel.def"
#include "platform/soap/contract/ContractDeclarations.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
