/*
 * Checks WebServiceLogin and WebServiceLogout against a local TLS stub: the request they send, how
 * they read the answer and the session flag they leave. SetUp names the stub in Installation.Ini;
 * a test then queues an answer, makes the call and looks at the recorded request or at the
 * exception text that failureOf returns. An answer is JSON inside a LoginResult or LogOutResult
 * element, and the tests accept only a boolean true in Success as consent. The time limit and
 * WebSessionOpen are globals, so TearDown puts them back.
 */
#include "core/login/WebLogin.h"

#include "DataModuleFixture.h"
#include "core/data/Config.h"
#include "core/schema/DatabaseCreation.h"
#include "core/state/ProgramGlobals.h"
#include "support/HttpStubServer.h"
#include "support/XmlCompare.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>
#include <stdexcept>

using testsupport::HttpStubServer;

namespace {

// Builds a full SOAP answer with prefix and namespaces. The JSON goes in unescaped, so it must not
// contain an ampersand or a less-than sign unless broken XML is wanted.
QByteArray loginAnswer(const QByteArray& json)
{
    return "<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
           "<soap:Body><LoginResponse xmlns=\"http://tempuri.org/\"><LoginResult>" +
           json + "</LoginResult></LoginResponse></soap:Body></soap:Envelope>";
}

class WebLoginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        f.useEmbeddedDatabase();
        EnsureEmbeddedSchema();
        // Keeps the test with the stalled service short; TearDown restores the longer limit for
        // suites that run later in the same process.
        WebLoginTimeoutMs = 400;
        WebSessionOpen = false;
        useServer(server);
    }
    void TearDown() override
    {
        WebLoginTimeoutMs = 10000;
        WebSessionOpen = false;
    }

    // The installation's login server is the stub, trusted through its certificate.
    void useServer(const HttpStubServer& stub)
    {
        // The bare address is enough, because the login code appends the service's path. The
        // stub's own certificate is given as the CA, without which the TLS connection would be
        // turned down.
        f.folder.writeFile(QStringLiteral("Installation.Ini"),
                           ("[Login]\r\nLogin Server=" + stub.url(QString()) +
                            "\r\nCA File=" + stub.certificateFile() + "\r\n")
                               .toUtf8());
    }

    // Returns the exception's text or a marker. Tests that don't pin the wording only compare
    // against the marker.
    QString failureOf(const std::function<void()>& call)
    {
        try {
            call();
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return QStringLiteral("<no failure>");
    }

    DataModuleFixture f;
    HttpStubServer server{HttpStubServer::Transport::Tls};
};

// An installation's template may carry a value in a single-quoted attribute:
// an apostrophe in it stays inside the attribute.
TEST(WebLoginTemplate, AValueInASingleQuotedAttributeReadsBackWhole)
{
    // Holds each character that could break out: the apostrophe would end the attribute, the
    // less-than sign and the ampersand would start markup.
    const QString name = QStringLiteral("O'Neil \"&\" <b>");
    QXmlStreamReader reader(FillXmlTemplate(QStringLiteral("<Login user='[USER]'>[USER]</Login>"),
                                            {QStringLiteral("USER"), name}));
    ASSERT_TRUE(reader.readNextStartElement()) << reader.errorString().toStdString();
    EXPECT_EQ(reader.attributes().value(QLatin1String("user")).toString(), name);
    EXPECT_EQ(reader.readElementText(), name);
    EXPECT_FALSE(reader.hasError());
}

} // namespace

TEST_F(WebLoginTest, PostsTheEscapedLoginEnvelopeAndOpensTheSession)
{
    server.answer(loginAnswer(R"({"Success":true,"Description":"","Object":null})"));
    // The password contains markup and the text of a placeholder. It has to arrive literally:
    // filling the template one placeholder after another over the whole text could put the user's
    // code in place of [USER].
    EXPECT_TRUE(WebServiceLogin(QStringLiteral("AYŞE"), QStringLiteral("a<b&c[USER]")));
    EXPECT_TRUE(WebSessionOpen);

    const HttpStubServer::Request request = server.lastRequest();
    EXPECT_EQ(request.path, QByteArray("/VelloraService/loginService.asmx"));
    EXPECT_EQ(request.header("Content-Type"), QByteArray("text/xml"));
    EXPECT_TRUE(request.header("SOAPAction").isEmpty());
    EXPECT_TRUE(testsupport::xmlEquivalent(
        request.body,
        "<Envelope xmlns=\"http://schemas.xmlsoap.org/soap/envelope/\"><Body>"
        "<Login xmlns=\"http://tempuri.org/\"><kullaniciadi>AYŞE</kullaniciadi>"
        "<sifre>a&lt;b&amp;c[USER]</sifre><uygulamaid>3</uygulamaid></Login></Body></Envelope>"));
    // The comparison before this goes by XML content; this one pins the escaped bytes themselves.
    EXPECT_TRUE(request.body.contains("<sifre>a&lt;b&amp;c[USER]</sifre>"));

    // A plain envelope without namespaces, and with a number in Object, is accepted as well, so
    // the result element is what counts.
    server.answer(
        R"(<Envelope><Body><LogOutResponse><LogOutResult>{"Success":true,"Description":"ok","Object":1})"
        R"(</LogOutResult></LogOutResponse></Body></Envelope>)");
    EXPECT_TRUE(WebServiceLogout(QStringLiteral("AYŞE")));
    EXPECT_FALSE(WebSessionOpen);
    EXPECT_TRUE(testsupport::xmlEquivalent(
        server.lastRequest().body,
        "<Envelope xmlns=\"http://schemas.xmlsoap.org/soap/envelope/\"><Body><LogOut "
        "xmlns=\"http://tempuri.org/\">"
        "<kullaniciadi>AYŞE</kullaniciadi><uygulamaid>3</uygulamaid></LogOut></Body></Envelope>"));
}

TEST_F(WebLoginTest, AnOtherModuleSendsAnEmptyApplicationId)
{
    // The first test leaves ModuleId alone and sends 3. Here the element has to stay in the
    // request, only without a value.
    ModuleId = 2;
    server.answer(loginAnswer(R"({"Success":true,"Description":"","Object":null})"));
    WebServiceLogin(QStringLiteral("S"), QStringLiteral("1"));
    EXPECT_TRUE(server.lastRequest().body.contains("<uygulamaid></uygulamaid>"));
}

TEST_F(WebLoginTest, RefusalsCarryTheServicesDescription)
{
    // The description contains the text "Success":true in escaped quotes. Searching the answer for
    // that text would turn this refusal into a login, so the JSON has to be parsed.
    server.answer(
        loginAnswer(R"({"Success":false,"Description":"Hesap \"Success\":true kilitli","Object":null})"));
    EXPECT_EQ(
        failureOf([] { WebServiceLogin("S", "1"); }),
        QStringLiteral("Sisteme Giriş Yapılamadı.\r\nWeb Servis Hata : Hesap \"Success\":true kilitli"));
    // The string "true" is not the boolean, so this counts as a refusal and its description is
    // reported.
    server.answer(loginAnswer(R"({"Success":"true","Description":"x","Object":null})"));
    EXPECT_EQ(failureOf([] { WebServiceLogin("S", "1"); }),
              QStringLiteral("Sisteme Giriş Yapılamadı.\r\nWeb Servis Hata : x"));
    server.answer(loginAnswer("kein json"));
    EXPECT_NE(failureOf([] { WebServiceLogin("S", "1"); }), QStringLiteral("<no failure>"));
    // The consent exists only as an entity declared in the answer's own DTD. Expanding it would
    // open a session, so the call has to fail.
    server.answer("<!DOCTYPE x [<!ENTITY e \"{&quot;Success&quot;:true}\">]><LoginResult>&e;</LoginResult>");
    EXPECT_NE(failureOf([] { WebServiceLogin("S", "1"); }), QStringLiteral("<no failure>"));
    server.answer(R"(<LogOutResult>{"Success":false,"Description":"yok","Object":null}</LogOutResult>)");
    EXPECT_EQ(failureOf([] { WebServiceLogout("S"); }),
              QStringLiteral("Sisteme Çıkış Yapılamadı.\r\nWeb Servis Hata :yok"));
    EXPECT_FALSE(WebSessionOpen);
}

TEST_F(WebLoginTest, TransportFailuresAndUntrustedEndpointsRaise)
{
    server.answer("boom", 500);
    const QString url = server.url(QStringLiteral("/VelloraService/loginService.asmx"));
    EXPECT_EQ(failureOf([] { WebServiceLogin("S", "1"); }),
              QStringLiteral("İşlem gerçekleştirilemedi. URL:") + url);
    // Fixes the count at one, so that the checks below can show that no further request reached
    // the server.
    ASSERT_EQ(server.requests().size(), 1u);

    // The CA file now belongs to another stub, so the server's certificate can't be verified. The
    // connection has to fail before the envelope with the password is sent.
    HttpStubServer stranger(HttpStubServer::Transport::Tls);
    f.folder.writeFile(QStringLiteral("Installation.Ini"),
                       ("[Login]\r\nLogin Server=" + server.url(QString()) +
                        "\r\nCA File=" + stranger.certificateFile() + "\r\n")
                           .toUtf8());
    EXPECT_NE(failureOf([] { WebServiceLogin("S", "1"); }), QStringLiteral("<no failure>"));
    EXPECT_EQ(server.requests().size(), 1u);

    // Plain http is refused with a message that mentions https, and the unchanged request count
    // shows that nothing went out.
    WriteConfig(QStringLiteral("Login"), QStringLiteral("Login SOAP URL"),
                QStringLiteral("http://127.0.0.1:%1/x").arg(server.port()));
    EXPECT_TRUE(failureOf([] { WebServiceLogin("S", "1"); }).contains(QStringLiteral("https")));
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_FALSE(WebSessionOpen);
}

TEST_F(WebLoginTest, AStalledServiceTimesOut)
{
    // The stub accepts the call but gives no answer, so only the 400 ms limit from SetUp ends the
    // wait.
    server.stall();
    EXPECT_NE(failureOf([] { WebServiceLogin("S", "1"); }), QStringLiteral("<no failure>"));
    EXPECT_FALSE(WebSessionOpen);
}

TEST_F(WebLoginTest, WithoutAnEndpointNothingIsSent)
{
    // The section is there but names no server. The call has to say so and not fall back on some
    // other address.
    f.folder.writeFile(QStringLiteral("Installation.Ini"), "[Login]\r\n");
    EXPECT_TRUE(
        failureOf([] { WebServiceLogin("S", "1"); }).contains(QStringLiteral("no endpoint configured")));
    EXPECT_TRUE(server.requests().empty());
}
