/*
 * Runs the MerozServis proxy against a local HTTP stub, from registering the binding and choosing
 * an endpoint to decoding replies and failures. A test queues its canned answers, makes the call,
 * then inspects the request the stub recorded. The binding sits in a process-wide registry, so the
 * fixture registers it afresh before its tests, and the getter tests, which have no fixture, do so
 * themselves.
 */
#include "services/MerozServis.h"

#include "ServiceFixtures.h"
#include "platform/soap/ConversionError.h"
#include "platform/soap/RemoteException.h"
#include "platform/soap/TransportError.h"
#include "platform/soap/client/Bindings.h"
#include "support/HttpStubServer.h"
#include "support/XmlCompare.h"

#include <gtest/gtest.h>

using testsupport::HttpStubServer;
using testsupport::xmlEquivalent;

namespace {

// Registers the binding afresh with the given maker host.
void registerMeroz(const QString& host = {})
{
    // Drops the binding an earlier test left in the shared registry, so that the host given here
    // is the one in force afterwards.
    soap::Bindings::instance().remove(QStringLiteral("MerozServis"));
    soap::BindingSettings settings;
    settings.serviceHost = host;
    MerozServis::RegisterMerozServis(settings);
}

// Gives a proxy bound to the stub's service path by explicit address, which works although the
// fixture registers no host. The server must outlive the proxy.
std::unique_ptr<MerozServis::MerozServisSoap> proxyAt(const HttpStubServer& server)
{
    auto proxy =
        MerozServis::GetMerozServisSoap(false, server.url(QStringLiteral("/MerozWs/MerozServis.asmx")));
    // Bounds the wait for a reply to two seconds, so a lost answer fails the test instead of
    // holding it up.
    proxy->rio().transport().options().receiveTimeoutMs = 2000;
    return proxy;
}

// Holds two apostrophes and non-ASCII letters, so a round trip tests both the marking of
// apostrophes and the encoding of text.
const QString kDesign = QStringLiteral("<Report Title='Müşteri'/>");

} // namespace

class MerozServisTest : public testing::Test
{
protected:
    void SetUp() override { registerMeroz(); }
    HttpStubServer server;
};

TEST_F(MerozServisTest, StdReportsSetPostsTheWrappedDocumentWithTheActionAndReadsTrue)
{
    server.answer(serviceFixture("StdReports_Set.response.xml"));
    const bool stored = proxyAt(server)->StdReports_Set(
        QStringLiteral("{8E1A5C2B-1D2F-4C3B-9A4E-5F6A7B8C9D0E}"), QStringLiteral("1"),
        QStringLiteral("TFMUSTERI"), QStringLiteral("Müşteri Listesi"),
        MerozServis::EncodeReportDesign(kDesign));
    // The value comes from the canned reply; what the arguments turned into is checked on the
    // recorded request below.
    EXPECT_TRUE(stored);
    const auto request = server.lastRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/MerozWs/MerozServis.asmx");
    EXPECT_EQ(request.header("SOAPAction"), "\"http://tempuri.org/StdReports_Set\"");
    EXPECT_EQ(request.header("Content-Type"), "text/xml; charset=utf-8");
    EXPECT_TRUE(xmlEquivalent(request.body, serviceFixture("StdReports_Set.request.xml")));
}

TEST_F(MerozServisTest, StdReportsGetReadsEveryItemAndTheDesignComesBackIdentical)
{
    server.answer(serviceFixture("StdReports_Get.response.xml"));
    // The temporary proxy is gone at the end of this statement, so the items read below cannot
    // depend on it.
    const MerozServis::ArrayOfModulRaporListesi items =
        proxyAt(server)->StdReports_Get(QStringLiteral("1"), QStringLiteral("TFMUSTERI"));

    EXPECT_TRUE(xmlEquivalent(server.lastRequest().body, serviceFixture("StdReports_Get.request.xml")));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->UUID(), QStringLiteral("{8E1A5C2B-1D2F-4C3B-9A4E-5F6A7B8C9D0E}"));
    EXPECT_EQ(items[0]->MODULID, 1);
    EXPECT_EQ(items[0]->REPORTNAME(), QStringLiteral("Müşteri Listesi"));
    EXPECT_EQ(MerozServis::DecodeReportDesign(items[0]->XML()), kDesign);
    EXPECT_TRUE(items[0]->XML_Specified());
    // The second item has no design. Its text reads as empty, so the flag is what tells a missing
    // element from an empty one.
    EXPECT_FALSE(items[1]->XML_Specified());
    EXPECT_TRUE(items[1]->XML().isEmpty());
}

TEST(MerozServisDesignText, ApostrophesTravelAsMarks)
{
    // One apostrophe becomes #$$#, so the two adjacent ones give #$$##$$# with nothing merged.
    // Decoding must find both marks again.
    EXPECT_EQ(MerozServis::EncodeReportDesign(QStringLiteral("a'b''c")), QStringLiteral("a#$$#b#$$##$$#c"));
    EXPECT_EQ(MerozServis::DecodeReportDesign(MerozServis::EncodeReportDesign(kDesign)), kDesign);
    EXPECT_EQ(MerozServis::DecodeReportDesign(QStringLiteral("no marks")), QStringLiteral("no marks"));
}

TEST_F(MerozServisTest, GetLocationsReadsThreeLocationsAndLeavesAMissingNameUnspecified)
{
    server.answer(serviceFixture("GetLocations.response.xml"));
    const MerozServis::ArrayOfLocations locations = proxyAt(server)->GetLocations();
    ASSERT_EQ(locations.size(), 3u);
    EXPECT_EQ(locations[0]->Name_(), QStringLiteral("Antalya"));
    EXPECT_TRUE(locations[0]->Name__Specified());
    EXPECT_FALSE(locations[1]->Name__Specified());
    EXPECT_TRUE(locations[2]->Name__Specified()); // an empty element is still a value
    EXPECT_EQ(locations[2]->RefType, 2);
}

TEST_F(MerozServisTest, RawSchemaIsKeptAsADeepCopyWithItsNamespaces)
{
    server.answer(serviceFixture("Korvana_GetSQLRecords.response.xml"));
    auto result = proxyAt(server)->Korvana_GetSQLRecords(QStringLiteral("u"), QStringLiteral("p"),
                                                         QStringLiteral("SELECT 1"));
    // The schema pointer is checked together with the result, because either may be null and both
    // are followed below.
    ASSERT_TRUE(result && result->schema);
    const soap::XmlNode* first = result->schema->rootElement();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name(), QStringLiteral("element"));
    // The QName inside the copy still resolves: the xs prefix is declared on the copy.
    const QByteArray xml = first->toXml();
    EXPECT_TRUE(xml.contains("xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("type=\"xs:string\"")) << xml.toStdString();
}

TEST_F(MerozServisTest, FailuresReachTheCallerAsTheirExceptions)
{
    // One proxy serves the four failures in turn, which also shows that a failed call leaves it
    // usable for the next.
    auto proxy = proxyAt(server);
    server.answer(serviceFixture("Fault.response.xml"), 500);
    try {
        proxy->Ping();
        FAIL() << "no fault";
    } catch (const soap::RemoteException& e) {
        EXPECT_EQ(e.faultCode(), QStringLiteral("soap:Server"));
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("Rapor bulunamadı")));
        // The detail may be empty, so its root is checked before its text is read.
        ASSERT_TRUE(e.detail().rootElement());
        EXPECT_EQ(e.detail().rootElement()->textContent(), QStringLiteral("kayıt yok"));
    }

    // The status reports success but the XML breaks off inside the first tag, so the failure
    // belongs to reading the body and not to the transport.
    server.answer("<soap:Envelope", 200);
    EXPECT_THROW(proxy->Ping(), soap::ConversionError);
    server.answer(serviceFixture("Ping.noresult.response.xml"));
    EXPECT_THROW(proxy->Ping(), soap::ConversionError); // PingResult is required
    // An error status with an HTML page carries no fault to parse. It must surface as a transport
    // error, unlike the 500 above whose body is a SOAP fault.
    server.answer("<html>gateway</html>", 502, "text/html");
    EXPECT_THROW(proxy->Ping(), soap::TransportError);
}

TEST_F(MerozServisTest, AnOptionalResultMissingFromTheResponseIsEmpty)
{
    // The response element is there but has no result child. For this array that means an empty
    // list, whereas Ping's missing result is an error.
    server.answer(
        QByteArray(R"(<soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/"><soap:Body>)"
                   R"(<GetCitiesResponse xmlns="http://tempuri.org/"/></soap:Body></soap:Envelope>)"));
    EXPECT_TRUE(proxyAt(server)->GetCities().empty());
}

TEST_F(MerozServisTest, TimeoutAndRefusedConnectionAreTransportErrors)
{
    // Aims at a loopback port where nothing listens, so the connection is refused at once and no
    // time-out is involved.
    auto refused = MerozServis::GetMerozServisSoap(
        false,
        QStringLiteral("http://127.0.0.1:%1/MerozWs/MerozServis.asmx").arg(HttpStubServer::closedPort()));
    try {
        refused->Ping();
        FAIL() << "no transport error";
    } catch (const soap::TransportError& e) {
        EXPECT_EQ(e.kind(), soap::TransportError::Kind::ConnectFailed);
    }

    auto proxy = proxyAt(server);
    // Replaces the 2000 ms set by proxyAt, so the stalled server is given up after about 200 ms.
    proxy->rio().transport().options().receiveTimeoutMs = 200;
    proxy->rio().transport().options().connectTimeoutMs = 500;
    // The server accepts the exchange but holds back its reply, which makes the receive limit the
    // one that expires, not the connect limit.
    server.stall();
    try {
        proxy->Ping();
        FAIL() << "no time-out";
    } catch (const soap::TransportError& e) {
        EXPECT_EQ(e.kind(), soap::TransportError::Kind::Timeout);
    }
}

TEST(MerozServisGetter, BindsTheBuiltInEndpointOrTheGivenAddress)
{
    // With no host registered and no address passed, the getter itself must throw; no call is made
    // on a proxy.
    registerMeroz();
    try {
        MerozServis::GetMerozServisSoap(false, QString());
        FAIL() << "no error without an endpoint";
    } catch (const soap::TransportError& e) {
        EXPECT_EQ(e.kind(), soap::TransportError::Kind::NoEndpoint);
        EXPECT_EQ(e.message(), QStringLiteral("no endpoint configured"));
    }

    HttpStubServer server;
    // The host ends in a slash, yet the addresses expected below have a single one between host
    // and path.
    registerMeroz(server.url(QString()) + QStringLiteral("/"));
    auto builtIn = MerozServis::GetMerozServisSoap(false, QString());
    EXPECT_EQ(builtIn->rio().url(), server.url(QStringLiteral("/MerozWs/MerozServis.asmx")));
    // In WSDL mode the built-in address gets ?WSDL appended, and the service and port names are
    // kept to pick the endpoint from the document.
    auto wsdl = MerozServis::GetMerozServisSoap(true, QString());
    EXPECT_EQ(wsdl->rio().wsdlLocation(), server.url(QStringLiteral("/MerozWs/MerozServis.asmx?WSDL")));
    EXPECT_EQ(wsdl->rio().service(), QStringLiteral("MerozServis"));
    EXPECT_EQ(wsdl->rio().port(), QStringLiteral("MerozServisSoap"));
    // An explicit address wins over the registered host.
    auto given = MerozServis::GetMerozServisSoap(false, QStringLiteral("https://other.example/x.asmx"));
    EXPECT_EQ(given->rio().url(), QStringLiteral("https://other.example/x.asmx"));

    // A given remote-invocation object is used and kept alive by the proxy.
    auto rio = std::make_shared<soap::HttpRio>();
    auto shared = MerozServis::GetMerozServisSoap(false, QStringLiteral("http://127.0.0.1:1/a"), rio);
    EXPECT_EQ(shared->rioPointer(), rio);
    // Puts back a registration without a host, because the registry outlives this test while the
    // stub server does not.
    registerMeroz();
}

TEST(MerozServisGetter, WsdlModePostsToTheServiceAddressOfTheWsdl)
{
    registerMeroz();
    HttpStubServer server;
    // The stub's address is known only at run time, so it is filled into the WSDL here. This
    // answer must be queued first, since the document is fetched before the call is posted.
    server.answer(serviceFixture("MerozServis.wsdl").replace("@HOST@", server.url(QString()).toUtf8()));
    server.answer(serviceFixture("StdReports_Set.response.xml"));
    auto proxy =
        MerozServis::GetMerozServisSoap(true, server.url(QStringLiteral("/MerozWs/MerozServis.asmx?WSDL")));
    EXPECT_TRUE(proxy->StdReports_Set({}, {}, {}, {}, {}));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/MerozWs/MerozServis.asmx?WSDL");
    // The POST goes to the path named inside the WSDL, not to the address the WSDL was loaded
    // from.
    EXPECT_EQ(requests[1].path, "/MerozWs/FromWsdl.asmx");
}
