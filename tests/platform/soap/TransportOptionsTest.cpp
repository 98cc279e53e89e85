/*
 * Checks the settings around a call: the SOAP 1.2 option, the policy for plain http, time-outs and
 * the monitor's masking. Options on the proxy affect that proxy alone, while the plain-http policy
 * belongs to the binding, which is shared by the process and has to be replaced before a proxy is
 * made. Most tests then look at the server's record, since what was or was not sent is the point.
 */
#include "SoapTestSupport.h"

#include "platform/soap/TransportError.h"
#include "platform/soap/client/Bindings.h"
#include "platform/soap/client/PlainHttpCheck_p.h"
#include "support/XmlCompare.h"

#include <gtest/gtest.h>

#include <chrono>

using testsupport::HttpStubServer;
using testsupport::xmlEquivalent;

namespace {

const QByteArray kSoap12 = "http://www.w3.org/2003/05/soap-envelope";

// Registers the test contract afresh with the plain-http policy; the default again on leaving.
class PlainHttpPolicy
{
public:
    // The old binding has to be removed first so that the new settings take effect, because a
    // registration that is already there is kept.
    explicit PlainHttpPolicy(soap::BindingSettings::PlainHttp policy)
    {
        soap::Bindings::instance().remove(QStringLiteral("soaptest"));
        soap::BindingSettings settings;
        settings.plainHttp = policy;
        soaptest::Registersoaptest(settings);
    }
    // Restores the default binding even when the test ends early or throws, as later tests in the
    // same process share it.
    ~PlainHttpPolicy()
    {
        soap::Bindings::instance().remove(QStringLiteral("soaptest"));
        soaptest::Registersoaptest({});
    }
};

} // namespace

TEST(Soap12, EnvelopeHeadersAndContentTypeFollowTheOption)
{
    HttpStubServer server;
    auto proxy = testProxy<soaptest::DocService>(server);
    // Has to be set before the call, as it decides the envelope's namespace and the HTTP headers
    // of the request.
    proxy->rio().setSoap12(true);
    soaptest::AuthHeader header;
    header.MustUnderstand = true;
    header.Actor = QStringLiteral("urn:actor");
    proxy->rio().addOutgoingHeader(&header);
    server.answer("<e:Envelope xmlns:e=\"" + kSoap12 +
                      "\"><e:Body><HolderResponse xmlns=\"urn:test:svc\"><HolderResult>ok</HolderResult>"
                      "</HolderResponse></e:Body></e:Envelope>",
                  200, "application/soap+xml; charset=utf-8");
    EXPECT_EQ(proxy->Holder(nullptr, 2), QStringLiteral("ok"));

    const auto request = server.lastRequest();
    // SOAP 1.2 moves the action into a parameter of the content type, which is why the separate
    // SOAPAction header must be missing below.
    EXPECT_EQ(request.header("Content-Type"),
              "application/soap+xml; charset=utf-8; action=\"urn:test:svc#Holder\"");
    EXPECT_TRUE(request.header("SOAPAction").isEmpty());
    EXPECT_TRUE(xmlEquivalent(request.body, "<e:Envelope xmlns:e=\"" + kSoap12 +
                                                "\"><e:Header><AuthHeader xmlns=\"urn:test:svc\" "
                                                "e:mustUnderstand=\"1\" e:actor=\"urn:actor\"/></e:Header>"
                                                "<e:Body><Holder xmlns=\"urn:test:svc\"><n>2</n></Holder>"
                                                "</e:Body></e:Envelope>"));
}

// Tests the two helper functions directly, without opening a connection.
TEST(PlainHttp, LoopbackIsTheOnlyPlainHostByDefault)
{
    using soap::detail::isLoopbackHost;
    EXPECT_TRUE(isLoopbackHost(QStringLiteral("127.0.0.1")));
    EXPECT_TRUE(isLoopbackHost(QStringLiteral("127.10.0.254")));
    EXPECT_TRUE(isLoopbackHost(QStringLiteral("LOCALHOST")));
    EXPECT_TRUE(isLoopbackHost(QStringLiteral("::1")));
    // The host has to match as a whole: a name that merely starts with a loopback address or with
    // localhost can resolve to another machine.
    EXPECT_FALSE(isLoopbackHost(QStringLiteral("127.0.0.1.example.com")));
    EXPECT_FALSE(isLoopbackHost(QStringLiteral("10.0.0.1")));
    EXPECT_FALSE(isLoopbackHost(QStringLiteral("localhost.example.com")));

    const auto loopbackOnly = soap::BindingSettings::PlainHttp::LoopbackOnly;
    EXPECT_NO_THROW(soap::detail::checkPlainHttp(QStringLiteral("http://127.0.0.1:8080/x"), loopbackOnly));
    EXPECT_NO_THROW(soap::detail::checkPlainHttp(QStringLiteral("https://service.example/x"), loopbackOnly));
    // The scheme is matched without regard to case, so the upper-case spelling is refused like the
    // lower-case one.
    EXPECT_THROW(soap::detail::checkPlainHttp(QStringLiteral("HTTP://service.example/x"), loopbackOnly),
                 soap::TransportError);
    EXPECT_NO_THROW(soap::detail::checkPlainHttp(QStringLiteral("http://service.example/x"),
                                                 soap::BindingSettings::PlainHttp::Always));
}

TEST(PlainHttp, RefusedUnderNeverBeforeAnythingIsSent)
{
    HttpStubServer server;
    // Must come before testProxy, which registers the contract again with default settings; the
    // test relies on that second registration leaving the stricter policy in place.
    PlainHttpPolicy never(soap::BindingSettings::PlainHttp::Never);
    auto proxy = testProxy<soaptest::DocService>(server);
    try {
        proxy->Holder(nullptr, 0);
        FAIL() << "plain http accepted";
    } catch (const soap::TransportError& e) {
        EXPECT_EQ(e.kind(), soap::TransportError::Kind::PlainHttpRefused);
    }
    // With no URL set, the proxy falls back to the WSDL location, and the policy has to cover that
    // way out as well.
    proxy->rio().setUrl({});
    proxy->rio().setWsdlLocation(server.url(QStringLiteral("/svc?wsdl")));
    EXPECT_THROW(proxy->Holder(nullptr, 0), soap::TransportError);
    EXPECT_TRUE(server.requests().empty());
}

// A service that takes the call and never answers fails it after the read
// time-out, not after the connect and read time-outs together.
TEST(Transport, ASilentServiceFailsTheCallAfterTheReadTimeOut)
{
    HttpStubServer server;
    server.stall();
    auto proxy = testProxy<soaptest::DocService>(server);
    // The two limits lie far apart on purpose: added together they give 31 seconds, while the read
    // time-out alone gives one. The bound of 3 seconds below separates the two with room for a
    // slow machine.
    proxy->rio().transport().options().connectTimeoutMs = 30000;
    proxy->rio().transport().options().receiveTimeoutMs = 1000;
    const auto start = std::chrono::steady_clock::now();
    try {
        proxy->Holder(nullptr, 0);
        FAIL() << "no answer accepted";
    } catch (const soap::TransportError& e) {
        EXPECT_EQ(e.kind(), soap::TransportError::Kind::Timeout);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3000));
    // A single recorded request shows that the call reached the server and was not repeated after
    // the time-out.
    EXPECT_EQ(server.requests().size(), 1u);
}

// The proxy gets no list of secrets here; the contract itself marks Remark as secret, and the
// monitor applies that.
TEST(Monitor, MasksTheSecretElementsTheContractNames)
{
    HttpStubServer server;
    auto proxy = testProxy<soaptest::DocService>(server);
    QStringList monitored;
    proxy->rio().setMonitor([&](soap::HttpRio::Direction, const QString& text) { monitored << text; });
    server.answer(envelope("<EchoResponse xmlns=\"urn:test:svc\"/>"));
    soaptest::Item item;
    item.Remark = QStringLiteral("remark-secret");
    proxy->Echo(&item);
    ASSERT_EQ(monitored.size(), 2);
    EXPECT_FALSE(monitored.front().contains(QLatin1String("remark-secret")))
        << monitored.front().toStdString();
    // The real value still reaches the server, so masking works on the monitor's copy of the text.
    EXPECT_TRUE(server.lastRequest().body.contains("remark-secret"));
}
