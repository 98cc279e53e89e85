/*
 * Declares the header test contract under the headertest unit, after including the two entity
 * headers.
 */
#pragma once

#include "einvoice/EntCyberSoft.h"
#include "einvoice/EntUyumSoft.h"

#define SOAP_UNIT headertest
#define SOAP_CONTRACT "einvoice/HeaderTestContract.def"
#include "platform/soap/contract/ContractDeclarations.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT
