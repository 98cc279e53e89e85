/*
 * Checks that the proxy getter of each listed integrator unit takes its address from the binding
 * settings. Both tests walk one table: they register a unit with a chosen host, call its getter,
 * and compare either the resulting URL or the error. Bindings are kept in a single shared
 * instance, so each pass removes its unit before registering and again after checking.
 */
#include "einvoice/WSDLEDM.h"
#include "einvoice/WSDLEdokSis1.h"
#include "einvoice/WSDLEntegrasyon.h"
#include "einvoice/WSDLIngBank.h"
#include "einvoice/WSDLKocSistem.h"
#include "einvoice/WSDLKocSistemArsiv.h"
#include "einvoice/WSDLLinkEnt.h"
#include "einvoice/WSDLTurkKEP.h"

#include "platform/soap/TransportError.h"
#include "platform/soap/client/Bindings.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One integrator unit: its registration and its proxy getter, giving the bound address.
struct Getter
{
    const char* unit;
    void (*registerUnit)(const soap::BindingSettings&);
    std::function<QString()> endpoint;
};

// Reads the URL from the proxy's own remote-invocation object, so no request is sent.
template <class Interface> QString urlOf(const std::unique_ptr<Interface>& proxy)
{
    return proxy->rio().url();
}

// The lambdas erase the differing interface types, which lets one loop drive every unit. The unit
// text is also the key used to remove the binding.
const Getter getters[] = {
    {"WSDLEDM", &WSDLEDM::RegisterWSDLEDM, [] { return urlOf(WSDLEDM::GetEFaturaEDMPort()); }},
    {"WSDLTurkKEP", &WSDLTurkKEP::RegisterWSDLTurkKEP,
     [] { return urlOf(WSDLTurkKEP::GetEFaturaEntegrasyon2Soap()); }},
    {"WSDLIngBank", &WSDLIngBank::RegisterWSDLIngBank,
     [] { return urlOf(WSDLIngBank::GetClientEInvoiceServicesPort()); }},
    {"WSDLKocSistem", &WSDLKocSistem::RegisterWSDLKocSistem,
     [] { return urlOf(WSDLKocSistem::GetConnectorSoap()); }},
    {"WSDLKocSistemArsiv", &WSDLKocSistemArsiv::RegisterWSDLKocSistemArsiv,
     [] { return urlOf(WSDLKocSistemArsiv::GetIProcess()); }},
    {"WSDLLinkEnt", &WSDLLinkEnt::RegisterWSDLLinkEnt,
     [] { return urlOf(WSDLLinkEnt::GetLinkEntServSoap()); }},
    {"WSDLEdokSis1", &WSDLEdokSis1::RegisterWSDLEdokSis1,
     [] { return urlOf(WSDLEdokSis1::GetFaturaServiceSoap()); }},
    {"WSDLEntegrasyon", &WSDLEntegrasyon::RegisterWSDLEntegrasyon,
     [] { return urlOf(WSDLEntegrasyon::GetEFaturaSoap()); }},
};

// The old binding is removed first so that a host from an earlier pass cannot decide the result.
void registerWithHost(const Getter& g, const QString& host)
{
    soap::Bindings::instance().remove(QString::fromUtf8(g.unit));
    soap::BindingSettings settings;
    settings.serviceHost = host;
    g.registerUnit(settings);
}

} // namespace

TEST(IntegratorProxyGetters, WithoutAHostNoEndpointIsConfigured)
{
    for (const Getter& g : getters) {
        registerWithHost(g, {});
        try {
            // The getter itself must throw; reaching the next line means a proxy was given an
            // address without a host.
            g.endpoint();
            ADD_FAILURE() << g.unit << " bound without a host";
        } catch (const soap::TransportError& e) {
            EXPECT_EQ(e.kind(), soap::TransportError::Kind::NoEndpoint) << g.unit;
            EXPECT_EQ(e.message(), QStringLiteral("no endpoint configured")) << g.unit;
        }
        soap::Bindings::instance().remove(QString::fromUtf8(g.unit));
    }
}

TEST(IntegratorProxyGetters, TheHostSettingIsTheEndpoint)
{
    for (const Getter& g : getters) {
        registerWithHost(g, QStringLiteral("https://integrator.example/services/%1.svc").arg(g.unit));
        EXPECT_EQ(g.endpoint(), QStringLiteral("https://integrator.example/services/%1.svc").arg(g.unit))
            << g.unit;
        soap::Bindings::instance().remove(QString::fromUtf8(g.unit));
    }
}
