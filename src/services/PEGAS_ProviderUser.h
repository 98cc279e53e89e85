#pragma once

// The tour operator's provider user service: interface IProviderUserService
// (passwords and sessions of a provider's users), its message classes and
// RegisterPEGAS_ProviderUser. Registered at start-up; nothing calls it yet.

#define SOAP_UNIT PEGAS_ProviderUser
#define SOAP_CONTRACT "services/PEGAS_ProviderUser.def"
#include "platform/soap/contract/ContractDeclarations.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
