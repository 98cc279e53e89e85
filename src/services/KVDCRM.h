#pragma once

// The CRM contact service contract (rpc/encoded): interface CRMWS, its
// message classes and RegisterKVDCRM. A caller builds the interface over its
// own HttpRio.

#define SOAP_UNIT KVDCRM
#define SOAP_CONTRACT "services/KVDCRM.def"
#include "platform/soap/contract/ContractDeclarations.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
