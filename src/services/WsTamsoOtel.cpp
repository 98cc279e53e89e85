#include "services/WsTamsoOtel.h"

#define SOAP_UNIT WsTamsoOtel
#define SOAP_CONTRACT "services/WsTamsoOtel.def"
#include "platform/soap/contract/ContractDefinitions.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
