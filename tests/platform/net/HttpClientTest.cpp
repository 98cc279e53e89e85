/*
 * Sends requests through an HTTP client to a local stub server and checks both ends: the response
 * or error the client gives, and the request the stub recorded. A test sets the stub's answers or
 * its failure behaviour first, because send gives control back only when the exchange is over.
 * Helpers build the usual POST and the option sets, and turn a thrown error into its kind.
 * Time-outs are in milliseconds and short where silence is the subject, long where a TLS handshake
 * is.
 */
#include "platform/net/HttpClient.h"
#include "platform/net/NetworkError.h"
#include "support/HttpStubServer.h"

#include <gtest/gtest.h>

#include <chrono>

using net::HttpClient;
using net::HttpRequest;
using net::NetworkError;
using testsupport::HttpStubServer;

namespace {

// Shaped like a SOAP 1.1 call: the double quotes are part of the SOAPAction value, so they must
// arrive at the server too.
HttpRequest post(const QString& url, const QByteArray& body)
{
    HttpRequest r;
    r.method = "POST";
    r.url = url;
    r.body = body;
    r.headers = {{"Content-Type", "text/xml; charset=utf-8"}, {"SOAPAction", "\"urn:x#op\""}};
    return r;
}

HttpClient::Options quick()
{
    HttpClient::Options o;
    o.connectTimeoutMs = 500;
    o.receiveTimeoutMs = 300;
    return o;
}

// For a test of something other than time-outs. Under the sanitizers, loading
// the system's trust store for a handshake alone takes half a minute.
HttpClient::Options patient()
{
    HttpClient::Options o;
    o.connectTimeoutMs = 120000;
    o.receiveTimeoutMs = 120000;
    return o;
}

// Makes the error of one send comparable with EXPECT_EQ. If nothing is thrown the test is already
// marked as failed; the Transfer returned then is a filler, and without ADD_FAILURE a caller
// expecting Transfer would pass.
NetworkError::Kind failureOf(const HttpClient& client, const HttpRequest& request)
{
    try {
        client.send(request);
    } catch (const NetworkError& e) {
        return e.kind();
    }
    ADD_FAILURE() << "no NetworkError";
    return NetworkError::Kind::Transfer;
}

} // namespace

TEST(HttpClient, PostsMethodPathHeadersAndBodyAndReturnsTheAnswer)
{
    HttpStubServer server;
    server.answer("<ok/>", 200);
    const auto response = HttpClient(quick()).send(post(server.url("/svc/a.asmx"), "<x>ğüş</x>"));

    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "<ok/>");
    // Header names are case-insensitive in HTTP, hence the lower-case lookup. No type was passed
    // to answer(), so this value is the stub's default.
    EXPECT_EQ(response.header("content-type"), "text/xml; charset=utf-8");
    const auto request = server.lastRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/svc/a.asmx");
    EXPECT_EQ(request.header("SOAPAction"), "\"urn:x#op\"");
    EXPECT_EQ(request.header("Content-Type"), "text/xml; charset=utf-8");
    EXPECT_EQ(request.body, QString::fromUtf8("<x>ğüş</x>").toUtf8());
}

// An error status is still a completed exchange, so send returns it instead of throwing. A SOAP
// 1.1 fault comes with status 500 and has its details in the body, which an exception would have
// to carry along.
TEST(HttpClient, ReturnsErrorStatusesAsAnswers)
{
    HttpStubServer server;
    server.answer("fault body", 500);
    const auto response = HttpClient(quick()).send(post(server.url(), "<x/>"));
    EXPECT_EQ(response.status, 500);
    EXPECT_EQ(response.body, "fault body");
}

TEST(HttpClient, RefusesLineBreaksInHeaderValuesAndAddressesBeforeSending)
{
    HttpStubServer server;
    HttpRequest r = post(server.url(), "<x/>");
    // On the wire the line break would end this header and start another one of the value's
    // choosing.
    r.headers.append(qMakePair(QByteArray("SOAPAction"), QByteArray("\"a\"\r\nX-Injected: 1")));
    EXPECT_EQ(failureOf(HttpClient(quick()), r), NetworkError::Kind::InvalidRequest);
    r = post(server.url() + "\r\nHost: evil", "<x/>");
    EXPECT_EQ(failureOf(HttpClient(quick()), r), NetworkError::Kind::InvalidRequest);
    r = post(QStringLiteral("file:///etc/passwd"), "<x/>");
    EXPECT_EQ(failureOf(HttpClient(quick()), r), NetworkError::Kind::InvalidRequest);
    // The error kind does not tell when the refusal came; the empty record shows that nothing had
    // been sent to the stub by then.
    EXPECT_TRUE(server.requests().empty());
}

TEST(HttpClient, TransportFailuresHaveTheirKinds)
{
    // The member function pointer lets each row choose how the server fails. Every row gets a
    // server of its own, so no behaviour carries over to the next.
    struct Case
    {
        const char* name;
        void (HttpStubServer::*behaviour)();
        NetworkError::Kind kind;
    };
    const Case cases[] = {
        {"stalled answer times out", &HttpStubServer::stall, NetworkError::Kind::Timeout},
        {"cut connection", &HttpStubServer::cut, NetworkError::Kind::Transfer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpStubServer server;
        (server.*c.behaviour)();
        EXPECT_EQ(failureOf(HttpClient(quick()), post(server.url(), "<x/>")), c.kind);
    }
    // Nothing listens on this port, so the connect itself fails, which must be told apart from a
    // connection lost later.
    const QString refused = QStringLiteral("http://127.0.0.1:%1/").arg(HttpStubServer::closedPort());
    EXPECT_EQ(failureOf(HttpClient(quick()), post(refused, "<x/>")), NetworkError::Kind::ConnectFailed);
}

// The read time-out is the longest silence once connected: a server that takes
// the request and says nothing fails the call after it, however long the
// connect time-out is; a slow answer that never pauses that long arrives.
TEST(HttpClient, ReadTimeOutBoundsTheSilenceNotTheWholeExchange)
{
    HttpClient::Options o;
    o.connectTimeoutMs = 30000;
    o.receiveTimeoutMs = 1000;
    HttpStubServer server;
    server.stall();
    // A steady clock cannot jump when the system time is set, so the measured span is reliable.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(failureOf(HttpClient(o), post(server.url(), "<x/>")), NetworkError::Kind::Timeout);
    const auto waited = std::chrono::steady_clock::now() - start;
    // The recorded request proves that the client had connected and sent, so the time-out belongs
    // to the wait for the answer. It also rules out a silent second attempt.
    EXPECT_EQ(server.requests().size(), 1u);
    // The lower bound leaves 100 ms for timer inaccuracy. The upper one is 3 × 1000 = 3000 ms, a
    // tenth of the connect time-out, so a call that waited for the latter would fail here.
    EXPECT_GE(waited, std::chrono::milliseconds(900));
    EXPECT_LT(waited, std::chrono::milliseconds(3 * o.receiveTimeoutMs));
}

TEST(HttpClient, AnAnswerSlowerThanBothTimeOutsArrivesWhileItNeverPausesTooLong)
{
    HttpClient::Options o;
    o.connectTimeoutMs = 300;
    o.receiveTimeoutMs = 800;
    HttpStubServer server;
    const QByteArray body(300, 'a');
    // Eleven pauses of 150 ms make about 1650 ms, more than 300 + 800 = 1100 ms, yet each pause is
    // well below 800 ms. A client that took either limit as a total would fail.
    server.trickle(body, 12, 150); // about 1.7 s in all
    EXPECT_EQ(HttpClient(o).send(post(server.url(), "<x/>")).body, body);
}

TEST(HttpClient, CapsTheResponseSize)
{
    HttpStubServer server;
    server.answer(QByteArray(5000, 'a'));
    HttpClient::Options o = quick();
    // With 5000 bytes on offer, the call must fail rather than return the first 1000 as if they
    // were the whole answer.
    o.maxResponseBytes = 1000;
    EXPECT_EQ(failureOf(HttpClient(o), post(server.url(), "<x/>")), NetworkError::Kind::TooLarge);
}

TEST(HttpClient, FormPostsCookiesAndAGetWithABody)
{
    HttpStubServer server;
    // The three answers are used up in order, one for each send below.
    server.answer("ok", 200, "text/plain", {{"Set-Cookie", "oturum=42; Path=/"}});
    server.answer("ok", 200, "text/plain");
    server.answer("<cevap/>");
    HttpClient::Options options;
    options.keepCookies = true;
    const HttpClient client(options);
    client.send(HttpRequest::formPost(
        server.url(QStringLiteral("/api/")),
        {{QStringLiteral("user"), QStringLiteral("ç ş&=")}, {QStringLiteral("apiNo"), QStringLiteral("2")}}));
    // Values are percent-encoded from their UTF-8 bytes: ç becomes %C3%A7 and the space %20, not a
    // plus. & and = inside a value become %26 and %3D, so they cannot be read as separators.
    EXPECT_EQ(server.lastRequest().body, "user=%C3%A7%20%C5%9F%26%3D&apiNo=2");
    EXPECT_EQ(server.lastRequest().header("Content-Type"), "application/x-www-form-urlencoded");

    const HttpClient copy = client; // the store lives with the client and its copies
    copy.send(HttpRequest::formPost(server.url(QStringLiteral("/api/")), {}));
    EXPECT_EQ(server.lastRequest().header("Cookie"), "oturum=42");

    // The method is not set: the default has to be GET and stay so although there is a body.
    HttpRequest get;
    get.url = server.url(QStringLiteral("/com.mobilus"));
    get.body = "<MainReportRoot/>";
    EXPECT_EQ(HttpClient().send(get).body, "<cevap/>");
    EXPECT_EQ(server.lastRequest().method, "GET");
    EXPECT_EQ(server.lastRequest().body, "<MainReportRoot/>");
    // This send used a new client with default options, so the cookie kept by the other one must
    // not appear.
    EXPECT_TRUE(server.lastRequest().header("Cookie").isEmpty());
}

TEST(HttpClient, TrustsAnExtraCaFileAndStillVerifiesThePeer)
{
    HttpStubServer server(HttpStubServer::Transport::Tls);
    ASSERT_TRUE(server.url().startsWith(QStringLiteral("https://127.0.0.1:")));
    // Serves only as the source of a certificate that does not vouch for the first server; no
    // request goes to it.
    HttpStubServer other(HttpStubServer::Transport::Tls);
    server.answer("<ok/>");

    HttpClient::Options trusting = patient();
    trusting.extraCaFile = server.certificateFile();
    const net::HttpResponse response = HttpClient(trusting).send(post(server.url("/s"), "<a/>"));
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, QByteArray("<ok/>"));
    EXPECT_EQ(server.lastRequest().body, QByteArray("<a/>"));

    HttpClient::Options wrongCa = patient();
    wrongCa.extraCaFile = other.certificateFile();
    EXPECT_EQ(failureOf(HttpClient(wrongCa), post(server.url("/s"), "<b/>")), NetworkError::Kind::TlsFailed);
    EXPECT_EQ(failureOf(HttpClient(patient()), post(server.url("/s"), "<c/>")),
              NetworkError::Kind::TlsFailed);
    // Only the call with the matching CA file got through. The handshake precedes the request, so
    // the bodies of the two refused calls never left the client.
    EXPECT_EQ(server.requests().size(), 1u);
}
