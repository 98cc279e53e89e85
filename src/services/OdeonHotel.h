#pragma once

// The tour operator's voucher contract: interface HotelSoap with its
// AuthHeader, the HTTP ports HotelHttpGet/HotelHttpPost and RegisterOdeonHotel.
// A caller builds HotelSoap over its own HttpRio and attaches its header there.

#define SOAP_UNIT OdeonHotel
#define SOAP_CONTRACT "services/OdeonHotel.def"
#include "platform/soap/contract/ContractDeclarations.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
