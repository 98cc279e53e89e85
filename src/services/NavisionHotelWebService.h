#pragma once

// The hotel customer service contract of a NAV codeunit: interface
// HotelWebService_Port, its customer classes and RegisterNavisionHotelWebService.
// A caller builds the interface over its own HttpRio.

#define SOAP_UNIT NavisionHotelWebService
#define SOAP_CONTRACT "services/NavisionHotelWebService.def"
#include "platform/soap/contract/ContractDeclarations.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
