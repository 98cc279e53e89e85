/*
 * Builds the proxy for one SOAP service. The two macros parameterise the shared include and are
 * undefined after it, so they do not leak into later code. The getter and the installation
 * settings complete the namespace.
 */
#include "forms/dictionary/WS_LangExport.h"

#define SOAP_UNIT WS_LangExport
#define SOAP_CONTRACT "forms/dictionary/WS_LangExport.def"
#include "core/data/ConnectionSettings.h"
#include "platform/soap/contract/ContractDefinitions.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT

namespace WS_LangExport {

std::unique_ptr<LangExportSoap> GetLangExportSoap(bool UseWSDL, const QString& Addr,
                                                  std::shared_ptr<::soap::HttpRio> HTTPRIO)
{
    // Static, so the location is built on the first call and reused afterwards.
    static const ::soap::ServiceLocation location{"/LangExport.asmx", "?WSDL", "LangExport",
                                                  "LangExportSoap"};
    std::unique_ptr<LangExportSoap> proxy = ::soap::getProxy<LangExportSoap>(
        QStringLiteral("WS_LangExport"), location, UseWSDL, Addr, std::move(HTTPRIO));
    // Set before the proxy is handed out, so the first request already uses it.
    proxy->rio().setSoap12(true);
    return proxy;
}

::soap::BindingSettings InstallationSettings()
{
    ::soap::BindingSettings settings;
    settings.serviceHost =
        InstallationSetting(QStringLiteral("WS_LangExport"), QStringLiteral("Service Host"));
    return settings;
}

} // namespace WS_LangExport
