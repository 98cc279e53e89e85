#pragma once

// The language web-service contract: interface LangExportSoap, its message
// classes, the proxy getter GetLangExportSoap and RegisterWS_LangExport.
// Nothing in the program calls the service.

#define SOAP_UNIT WS_LangExport
#define SOAP_CONTRACT "forms/dictionary/WS_LangExport.def"
#include "platform/soap/contract/ContractDeclarations.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT

namespace WS_LangExport {

// The interface over HTTPRIO (a new one when null), speaking SOAP 1.2. An
// empty Addr takes the binding's service host with the path
// "/LangExport.asmx" (its WSDL with "?WSDL" when UseWSDL is set).
std::unique_ptr<LangExportSoap> GetLangExportSoap(bool UseWSDL = false, const QString& Addr = {},
                                                  std::shared_ptr<::soap::HttpRio> HTTPRIO = nullptr);

// The installation settings of the binding: Installation.Ini [WS_LangExport]
// "Service Host"; the namespace is the contract's placeholder.
::soap::BindingSettings InstallationSettings();

} // namespace WS_LangExport
