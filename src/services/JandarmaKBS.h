#pragma once

// The gendarmerie's guest-reporting contract: interface ISrvShsYtkTml, its
// request, result and list classes and RegisterJandarmaKBS. A caller builds the
// interface over its own HttpRio; every call carries the user, facility code
// and password of the hotel's settings.

#define SOAP_UNIT JandarmaKBS
#define SOAP_CONTRACT "services/JandarmaKBS.def"
#include "platform/soap/contract/ContractDeclarations.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
