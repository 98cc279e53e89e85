#pragma once

// The maker's web-service client: interface MerozServisSoap, its message
// classes, the proxy getter GetMerozServisSoap and RegisterMerozServis.

#define SOAP_UNIT MerozServis
#define SOAP_CONTRACT "services/MerozServis.def"
#include "platform/soap/contract/ContractDeclarations.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT

namespace MerozServis {

// Report designs travel with every apostrophe replaced by "#$$#".
QString EncodeReportDesign(const QString& design);
QString DecodeReportDesign(const QString& wireText);

} // namespace MerozServis
