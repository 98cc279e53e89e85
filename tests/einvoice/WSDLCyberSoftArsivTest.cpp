/*
 * Drives the rpc-style EarsivWebService proxy against a local HTTP stub. A test queues an answer
 * on the server, calls the proxy, then checks the request body that was sent and the object that
 * was read back. SetUp registers the binding afresh before it builds the proxy, so no test depends
 * on what another left behind. Further tests cover the registration itself, SOAP-encoded arrays
 * and the exception raised for each kind of bad answer.
 */
#include "einvoice/WSDLCyberSoftArsiv.h"

#include "IntegratorContractFixtures.h"
#include "platform/soap/ConversionError.h"
#include "platform/soap/TransportError.h"
#include "platform/soap/client/Bindings.h"
#include "support/XmlCompare.h"

#include <gtest/gtest.h>

using testsupport::HttpStubServer;
using testsupport::xmlEquivalent;
using namespace WSDLCyberSoftArsiv;

namespace {

const QString kUnit = QStringLiteral("WSDLCyberSoftArsiv");
const QByteArray kNs = "http://earsiv.cybersoft.invalid/";

QByteArray fixture(const char* name)
{
    return contractFixture(kUnit, QString::fromLatin1(name));
}

// An rpc answer of faturaSorgula whose result is an earsivServiceResult with the given extras.
QByteArray resultWithExtras(const QByteArray& arrayAttributes, const QByteArray& items)
{
    // The array declares three entries whatever items holds, and the tests pass one or two. The
    // xsi and soapenc prefixes are not declared here, so the surrounding envelope has to bring
    // them.
    return soapEnvelope("<ns1:faturaSorgulaResponse xmlns:ns1=\"" + kNs +
                        "\"><faturaSorgulaReturn "
                        "xsi:type=\"ns1:earsivServiceResult\"><resultCode>AE00000</resultCode><resultExtra "
                        "xsi:type=\"soapenc:Array\" soapenc:arrayType=\"ns1:entry[3]\" " +
                        arrayAttributes + ">" + items +
                        "</resultExtra></faturaSorgulaReturn></ns1:faturaSorgulaResponse>");
}

} // namespace

class WSDLCyberSoftArsivTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The order matters: the old registration is removed, the unit is registered with default
        // settings, and only then is the proxy made.
        soap::Bindings::instance().remove(kUnit);
        RegisterWSDLCyberSoftArsiv({});
        proxy = proxyOver<EarsivWebService>(server, QStringLiteral("/earsiv"));
    }

    // Looks the unit up by name at each call, so it is usable only once SetUp has registered it.
    const soap::Binding& binding() const { return soap::Bindings::instance().get(kUnit); }

    // Members are destroyed in reverse order, so with the server declared first the proxy goes
    // away before the server it talks to.
    HttpStubServer server;
    std::unique_ptr<EarsivWebService> proxy;
};

TEST_F(WSDLCyberSoftArsivTest, OperationsInSlotOrderAndRpcStyle)
{
    // List equality compares positions too, so moving an operation fails here just as removing one
    // does.
    EXPECT_EQ(
        operationNames(EarsivWebService::soapInterface()),
        QStringList({"ePostaGonder", "faturaNoUret", "faturaSorgula", "kontorBilgisiGetir", "faturaOlustur",
                     "faturaIptalEt", "raporGonder", "raporBolumAl", "aliciEpostaEkleSilGuncelle",
                     "ePostaDurumSorgula", "raporDurumSorgula", "raporBolumListesiSorgula",
                     "topluFaturaPaketDosyaGonder", "topluFaturaPaketDosyasiSorgula",
                     "topluFaturaPaketSorgula", "topluFaturaPaketOnayla"}));
    const soap::InterfaceRegistration* iface = binding().interfaces().find(EarsivWebService::soapInterface());
    ASSERT_TRUE(iface);
    EXPECT_EQ(iface->options, soap::NoInvokeOptions);
    EXPECT_EQ(iface->encoding, QStringLiteral("UTF-8"));
    // Collects type pointers in a set, so a class registered under several names counts once.
    QSet<const soap::TypeInfo*> classes;
    for (const soap::TypeRegistration& reg : binding().types().registrations())
        if (reg.ns == QString::fromLatin1(kNs) && reg.type->kind == soap::TypeKind::Class)
            classes.insert(reg.type);
    EXPECT_EQ(classes.size(), 62);
}

TEST_F(WSDLCyberSoftArsivTest, FaturaNoUretIsEncodedWithItsTypes)
{
    server.answer(fixture("faturaNoUret.response.xml"));
    faturaNoUret request;
    request.setinput(QStringLiteral("{\"seri\":\"ABC\",\"yil\":\"2024\"}"));
    const auto result = proxy->faturaNoUret(&request);

    const auto sent = server.lastRequest();
    // The header is sent, but its value is just a pair of quotes: an empty action.
    EXPECT_EQ(sent.header("SOAPAction"), "\"\"");
    EXPECT_TRUE(xmlEquivalent(sent.body, fixture("faturaNoUret.request.xml")));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->output(), QStringLiteral("ABC2024000000001"));
    // The response class has two members; the text must land in output while return_ still reports
    // that it was not set.
    EXPECT_FALSE(result->return__Specified());
}

TEST_F(WSDLCyberSoftArsivTest, EPostaGonderUsesTheParameterNames)
{
    // This answer has no resultExtra element. That must give an empty list further down, not an
    // error.
    server.answer(soapEnvelope("<ns1:ePostaGonderResponse xmlns:ns1=\"" + kNs +
                               "\"><ePostaGonderReturn><resultCode>AE00000</resultCode></ePostaGonderReturn>"
                               "</ns1:ePostaGonderResponse>"));
    const auto result = proxy->ePostaGonder(QStringLiteral("ettn-1"), QStringLiteral("misafir@ornek.com"), 1);
    // Each argument becomes an element without a namespace, named after its parameter and carrying
    // its own xsi:type. The arguments keep their order, and the last one, 1, is typed as xsd:int.
    EXPECT_TRUE(xmlEquivalent(server.lastRequest().body,
                              "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                              "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
                              "<soap:Body><ea:ePostaGonder xmlns:ea=\"" +
                                  kNs +
                                  "\" "
                                  "soap:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
                                  "<input xsi:type=\"xsd:string\">ettn-1</input>"
                                  "<ilaveeposta xsi:type=\"xsd:string\">misafir@ornek.com</ilaveeposta>"
                                  "<tanimliadresegonder xsi:type=\"xsd:int\">1</tanimliadresegonder>"
                                  "</ea:ePostaGonder></soap:Body></soap:Envelope>"));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->resultCode(), QStringLiteral("AE00000"));
    EXPECT_TRUE(result->resultExtra.empty());
}

TEST_F(WSDLCyberSoftArsivTest, AResultByReferenceWithTwoEntries)
{
    server.answer(fixture("faturaSorgula.multiref.response.xml"));
    const auto result = proxy->faturaSorgula(QStringLiteral("ettn-1"));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->resultCode(), QStringLiteral("AE00000"));
    EXPECT_EQ(result->resultText(), QStringLiteral("İşlem başarılı"));
    // The size is asserted, not just expected, because the lines below index the list and must not
    // run on a shorter one.
    ASSERT_EQ(result->resultExtra.size(), 2u);
    EXPECT_EQ(result->resultExtra[0]->key(), QVariant(QStringLiteral("faturaNo")));
    EXPECT_EQ(result->resultExtra[0]->value(), QVariant(QStringLiteral("ABC2024000000001")));
    // Entry values are variants: the first entry holds text and this one the number 3, so each
    // value follows the type given for it.
    EXPECT_EQ(result->resultExtra[1]->value(), QVariant(qint64(3)));
}

TEST_F(WSDLCyberSoftArsivTest, PartialAndSparseArraysAreRefused)
{
    const QByteArray entry = "<item><key xsi:type=\"xsd:string\">k</key></item>";
    struct Case
    {
        const char* name;
        QByteArray attributes;
        QByteArray items;
    };
    // Two ways to say that items do not start at the first place: an offset on the array, or a
    // position on the item itself. Each case uses one alone.
    const Case cases[] = {
        {"offset", "soapenc:offset=\"[1]\"", entry},
        {"position", "", "<item soapenc:position=\"[2]\"><key xsi:type=\"xsd:string\">k</key></item>"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer(resultWithExtras(c.attributes, c.items));
        try {
            proxy->faturaSorgula(QStringLiteral("ettn-1"));
            FAIL() << "a sparse array was read";
        } catch (const soap::ConversionError& e) {
            // The error has to name the member at fault, so a ConversionError raised for some
            // other reason does not pass.
            EXPECT_TRUE(e.message().contains(QStringLiteral("resultExtra"))) << e.message().toStdString();
        }
    }
    // The counterpart to the refused cases: the same envelope without offset or position, holding
    // two items under a declared size of three, is read as two. A short array is thus accepted,
    // and it is the attributes that cause the refusal.
    server.answer(resultWithExtras("", entry + entry));
    EXPECT_EQ(proxy->faturaSorgula(QStringLiteral("ettn-1"))->resultExtra.size(), 2u);
}

TEST_F(WSDLCyberSoftArsivTest, ABelgeWithoutAFormatOmitsIt)
{
    server.answer(soapEnvelope("<ns1:faturaOlusturResponse xmlns:ns1=\"" + kNs +
                               "\"><r><resultCode>AE00000</resultCode></r></ns1:faturaOlusturResponse>"));
    belge document;
    document.setbelgeIcerigi(QByteArray("<Invoice/>"));
    proxy->faturaOlustur(QStringLiteral("{}"), &document);
    const QByteArray body = server.lastRequest().body;
    EXPECT_FALSE(body.contains("belgeFormati")) << body.toStdString();
    // Once set, the format is written by its enumerator name. The same document object is sent
    // again, so the setter call is the only difference between the two requests.
    document.setbelgeFormati(belgeFormatiEnum::PDF_UBL);
    server.answer(soapEnvelope("<ns1:faturaOlusturResponse xmlns:ns1=\"" + kNs +
                               "\"><r><resultCode>AE00000</resultCode></r></ns1:faturaOlusturResponse>"));
    proxy->faturaOlustur(QStringLiteral("{}"), &document);
    EXPECT_TRUE(server.lastRequest().body.contains(">PDF_UBL</belgeFormati>"));
}

TEST_F(WSDLCyberSoftArsivTest, BadAnswersRaise)
{
    // Status alone does not decide the exception. Text that is no XML, and a response element
    // without its result, give ConversionError under 200. With 500, an HTML page gives
    // TransportError while a SOAP fault gives RemoteException.
    server.answer("not xml", 200);
    EXPECT_THROW(proxy->faturaIptalEt(QStringLiteral("e")), soap::ConversionError);
    server.answer(soapEnvelope("<ns1:faturaIptalEtResponse xmlns:ns1=\"" + kNs + "\"/>"));
    EXPECT_THROW(proxy->faturaIptalEt(QStringLiteral("e")), soap::ConversionError);
    server.answer("<html>down</html>", 500, "text/html");
    EXPECT_THROW(proxy->faturaIptalEt(QStringLiteral("e")), soap::TransportError);
    server.answer(
        soapEnvelope("<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Yetkisiz</faultstring>"
                     "</soap:Fault>"),
        500);
    EXPECT_THROW(proxy->faturaIptalEt(QStringLiteral("e")), soap::RemoteException);
}
