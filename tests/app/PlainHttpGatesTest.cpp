// Every caller that sends a password or a key checks plain http with the one
// gate: spellings the resolver does not read as this computer never leave it.
// A proxy on 127.0.0.1 stands in for the network and shows what would have left.
#include "einvoice/WSDLCyberSoft.h"
#include "forms/dictionary/GoogleTranslate.h"
#include "platform/soap/SoapError.h"
#include "platform/soap/client/Bindings.h"
#include "platform/soap/client/HttpRio.h"
#include "support/HttpStubServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using testsupport::HttpStubServer;

struct Gate
{
    const char* name;
    // Calls address with proxy as the way out; refusals and failed answers are swallowed.
    std::function<void(const QString& address, const QString& proxy)> call;
};

void callConnector(const std::function<void(soap::HttpRio&)>& aim, const QString& proxy)
{
    auto rio = std::make_shared<soap::HttpRio>();
    aim(*rio);
    rio->transport().options().proxy = proxy;
    rio->transport().options().receiveTimeoutMs = 2000;
    WSDLCyberSoft::ConnectorService service(rio);
    WSDLCyberSoft::efaturaKullanicisi request;
    try {
        service.efaturaKullanicisi(&request);
    } catch (const soap::SoapError&) {
    }
}

const Gate gates[] = {
    {"SOAP endpoint",
     [](const QString& address, const QString& proxy) {
         callConnector([&](soap::HttpRio& rio) { rio.setUrl(address); }, proxy);
     }},
    {"WSDL location",
     [](const QString& address, const QString& proxy) {
         callConnector([&](soap::HttpRio& rio) { rio.setWsdlLocation(address); }, proxy);
     }},
    {"translation service",
     [](const QString& address, const QString& proxy) {
         TTranslateService service;
         service.BaseAddress = address;
         service.ApiKey = QStringLiteral("AIzaSyA-0123456789abcdefghijklmnopqrstu");
         service.HttpOptions.proxy = proxy;
         GoogleTranslate(service, QStringLiteral("TR"), QStringLiteral("EN"), QStringLiteral("Kaydet"));
     }},
};

class PlainHttpGatesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        soap::Bindings::instance().remove(QStringLiteral("WSDLCyberSoft"));
        WSDLCyberSoft::RegisterWSDLCyberSoft({});
    }

    HttpStubServer proxy;
};

TEST_F(PlainHttpGatesTest, OtherSpellingsOfTheLoopbackNeverLeaveThisComputer)
{
    const char* const spellings[] = {
        "http://127.0.09.1/x",
        "http://127.0.0.09/x",
        "http://127.0.0.01/x",
        "http://0177.0.0.1/x",
        "http://0x7f.0.0.1/x",
        "http://2130706433/x",
        "http://127.1/x",
        "http://[::ffff:127.0.0.1]/x",
        "http://127.0.0.1./x",
        "http://localhost./x",
        "http://127.0.0.1@evil.example/x",
    };
    for (const Gate& gate : gates) {
        for (const char* spelling : spellings) {
            const size_t before = proxy.requests().size();
            gate.call(QString::fromLatin1(spelling), proxy.url(QString()));
            EXPECT_EQ(proxy.requests().size(), before)
                << gate.name << ": " << spelling << " left this computer";
        }
    }
}

TEST_F(PlainHttpGatesTest, TheCanonicalLoopbackPasses)
{
    HttpStubServer local;
    for (const Gate& gate : gates) {
        const size_t before = local.requests().size();
        local.answer("not what was asked", 500);
        gate.call(local.url(QStringLiteral("/x")), QString());
        EXPECT_EQ(local.requests().size(), before + 1) << gate.name;
    }
}

} // namespace
