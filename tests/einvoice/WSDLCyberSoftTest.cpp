/*
 * Exercises the document-style ConnectorService proxy against a local HTTP stub, in the pattern of
 * queueing an answer, calling an operation and checking both the sent XML and the parsed result.
 * The fixture removes and re-registers the unit before each test, since a registration that
 * already exists is left as it is. The tests cover the registered contract, optional members and
 * their specified flags, derived types, typed faults and the masking of the password in monitored
 * traffic. The last test works without the fixture and checks how the endpoint follows from the
 * settings.
 */
#include "einvoice/WSDLCyberSoft.h"
#include "einvoice/EntCyberSoft.h"

#include "IntegratorContractFixtures.h"
#include "platform/soap/ConversionError.h"
#include "platform/soap/TransportError.h"
#include "platform/soap/client/Bindings.h"
#include "support/XmlCompare.h"

#include <gtest/gtest.h>

using testsupport::HttpStubServer;
using testsupport::xmlEquivalent;
using namespace WSDLCyberSoft;

namespace {

const QString kUnit = QStringLiteral("WSDLCyberSoft");
const QByteArray kNs = "http://connector.cybersoft.invalid/";

QByteArray fixture(const char* name)
{
    return contractFixture(kUnit, QString::fromLatin1(name));
}

// A response element "<ns2:name ...>content</ns2:name>" in the service namespace.
QByteArray responseElement(const QByteArray& name, const QByteArray& content)
{
    // The ns2 prefix is declared on this element, so content may use it as well; the xsi:type
    // value ns2:belgev2 in a later test relies on that.
    return soapEnvelope("<ns2:" + name + " xmlns:ns2=\"" + kNs + "\">" + content + "</ns2:" + name + ">");
}

} // namespace

class WSDLCyberSoftTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Registering over an existing unit has no effect, so the removal is what gives each test
        // a binding with default settings.
        soap::Bindings::instance().remove(kUnit);
        RegisterWSDLCyberSoft({});
        proxy = proxyOver<ConnectorService>(server, QStringLiteral("/connector"));
    }

    const soap::Binding& binding() const { return soap::Bindings::instance().get(kUnit); }

    // Declared before the proxy so that it is destroyed after it.
    HttpStubServer server;
    std::unique_ptr<ConnectorService> proxy;
};

TEST_F(WSDLCyberSoftTest, OperationsInSlotOrderAndEveryTypeRegisteredOnce)
{
    // The whole list is compared in order, so an operation added, lost or moved shows up here.
    EXPECT_EQ(operationNames(ConnectorService::soapInterface()),
              QStringList({"belgeGonder",
                           "gelenBelgeXmlleriniAl",
                           "efaturaKullanicisi",
                           "eFaturaKayitliKullaniciListele",
                           "gelenBelgeleriIndir",
                           "gidenBelgeDurumSorgula",
                           "gelenBelgeDurumSorgula",
                           "gelenBelgeleriListele",
                           "yereleAktarilacakBelgeleriAl",
                           "gelenBelgeleriAl",
                           "gidenBelgeleriIndir",
                           "efaturaKullaniciBilgisi",
                           "gelenBelgeEkleriAl",
                           "gidenBelgeEkleriAl",
                           "gidenBelgeleriListele",
                           "cokluGidenBelgeDurumSorgula",
                           "gidenBelgeDurumSorgulaExt",
                           "gidenBelgeDurumSorgulaEttn",
                           "gidenBelgeDurumSorgulaYerelBelgeNo",
                           "gelenBelgeDurumSorgulaExt",
                           "gelenBelgeleriListeleExt",
                           "yereleAktarilacakBelgeleriAlExt",
                           "gelenBelgeleriAlExt",
                           "gelenBelgeleriAlExt2",
                           "belgeGonderExtInternal",
                           "belgeGonderExt",
                           "gelenBelgeXmlleriniAlExt",
                           "gelenBelgeleriIndirExt",
                           "efaturaKullaniciListesi",
                           "belgelerAlindi",
                           "belgeleriTekrarGonder",
                           "belgeleriTekrarGonderBelgeOid",
                           "belgeleriTekrarGonderYerelBelgeNo",
                           "gidenBelgeleriIndirEttn",
                           "gelenFaturalariArsiveKaldir",
                           "gidenFaturalariArsiveKaldir",
                           "kontorBilgisiGetir",
                           "temelKontrollerIleBelgeGonder",
                           "csXmlOnizleme",
                           "ublOnizleme",
                           "erpBilgileriBelirle",
                           "gelenTasinanBelgeleriIndir",
                           "gidenTasinanBelgeleriIndir"}));
    const soap::InterfaceRegistration* iface = binding().interfaces().find(ConnectorService::soapInterface());
    ASSERT_TRUE(iface);
    EXPECT_EQ(iface->encoding, QStringLiteral("UTF-8"));
    // Equality, not a bit test: a further option on the interface would fail as well as a missing
    // one.
    EXPECT_EQ(iface->options, soap::Document | soap::HasNamespace);
    // The size is asserted before the two entries are indexed. Their order counts too: Exception
    // comes first.
    ASSERT_EQ(iface->faults.size(), 2u);
    // Type descriptions are compared by address, so it must be the very object that soapType
    // returns and not an equal copy.
    EXPECT_EQ(iface->faults[0], &Exception::soapType());
    EXPECT_EQ(iface->faults[1], &Exception2::soapType());

    // A set of pointers counts each class once, even when several registrations in this namespace
    // refer to it.
    QSet<const soap::TypeInfo*> classes;
    for (const soap::TypeRegistration& reg : binding().types().registrations())
        if (reg.ns == QString::fromLatin1(kNs) && reg.type->kind == soap::TypeKind::Class)
            classes.insert(reg.type);
    EXPECT_EQ(classes.size(), 167);
    // The header class travels in this binding, without a namespace.
    EXPECT_TRUE(binding().types().find(EntCyberSoft::WSSecHeaderMdlIsl::soapType()));
    // A second registration does nothing.
    RegisterWSDLCyberSoft({});
    EXPECT_EQ(&soap::Bindings::instance().get(kUnit), &binding());
}

TEST_F(WSDLCyberSoftTest, BelgeGonderWritesAParametrelerElement)
{
    server.answer(fixture("belgeGonder.response.xml"));
    belgeGonder request;
    request.setvergiTcKimlikNo(QStringLiteral("1234567890"));
    request.setbelgeTuru(QStringLiteral("FATURA"));
    request.setbelgeNo(QStringLiteral("FTR2024000000001"));
    // The length is passed explicitly because this is binary data. Here it matches the literal's
    // four bytes; with a zero byte inside, the length could not be found from the text.
    request.setveri(QByteArray("PK\x03\x04", 4));
    request.setbelgeHash(QStringLiteral("5d41402abc4b2a76b9719d911017c592"));
    request.setmimeType(QStringLiteral("application/zip"));
    request.setbelgeVersiyon(QStringLiteral("1.2"));
    const auto result = proxy->belgeGonder(&request);

    const auto sent = server.lastRequest();
    EXPECT_EQ(sent.header("SOAPAction"), "\"\"");
    // Only the start is compared, which leaves room for parameters such as a charset after the
    // media type.
    EXPECT_TRUE(sent.header("Content-Type").startsWith("text/xml"))
        << sent.header("Content-Type").toStdString();
    // The request goes through a whole-envelope comparison, so an element that is missing, extra
    // or misplaced counts as well as a wrong value.
    EXPECT_TRUE(xmlEquivalent(sent.body, fixture("belgeGonder.request.xml")));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->belgeOid(), QStringLiteral("OID-2024-0001"));
}

TEST_F(WSDLCyberSoftTest, EfaturaKullanicisiIsAHolderClass)
{
    server.answer(responseElement("efaturaKullanicisiResponse", "<return>true</return>"));
    efaturaKullanicisi request;
    request.setvergiTcKimlikNo(QStringLiteral("1234567890"));
    const auto result = proxy->efaturaKullanicisi(&request);
    EXPECT_TRUE(xmlEquivalent(server.lastRequest().body, fixture("efaturaKullanicisi.request.xml")));
    ASSERT_TRUE(result);
    // return_ is read as a plain bool member, without a getter or a specified flag, so an absent
    // value cannot be told from false by looking at it.
    EXPECT_TRUE(result->return_);
}

TEST_F(WSDLCyberSoftTest, EfaturaKullanicisiIsTrueOnlyForTheExactTextTrue)
{
    struct Case
    {
        const char* name;
        QByteArray content;
        bool expected;
    };
    // Only the exact text counts: case is not folded, blanks are not trimmed, and 1, which XML
    // Schema also accepts as a boolean, gives false. A response without a return element gives
    // false too, without raising an error.
    const Case cases[] = {{"true", "<return>true</return>", true},
                          {"upper case", "<return>TRUE</return>", false},
                          {"blanks", "<return> true </return>", false},
                          {"one", "<return>1</return>", false},
                          {"yes", "<return>yes</return>", false},
                          {"false", "<return>false</return>", false},
                          {"empty element", "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer(responseElement("efaturaKullanicisiResponse", c.content));
        // The request is left empty because only the answer varies between cases.
        efaturaKullanicisi request;
        std::unique_ptr<efaturaKullanicisiResponse> result;
        // The variable is declared outside the macro because the assignment happens in the macro's
        // own block, and the value is needed after it.
        ASSERT_NO_THROW(result = proxy->efaturaKullanicisi(&request));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->return_, c.expected);
    }
}

TEST_F(WSDLCyberSoftTest, GelenBelgeleriIndirSendsEachEttnAsAListItem)
{
    server.answer(fixture("gelenBelgeleriIndir.response.xml"));
    gelenBelgeleriIndir request;
    request.setvergiTcKimlikNo(QStringLiteral("1234567890"));
    // A plain list of strings; the same class carries the tax numbers in the
    // efaturaKullaniciListesi test, despite its name.
    efaturaKullaniciListesi2 ettnler;
    ettnler << QStringLiteral("8138d121-ea76-40cf-9de4-e30d3f506de1")
            << QStringLiteral("f47ac10b-58cc-4372-a567-0e02b2c3d479");
    request.setettnler(ettnler);
    request.setbelgeTuru(QStringLiteral("FATURA"));
    request.setbelgeFormati(QStringLiteral("UBL"));
    const auto result = proxy->gelenBelgeleriIndir(&request);
    EXPECT_TRUE(xmlEquivalent(server.lastRequest().body, fixture("gelenBelgeleriIndir.request.xml")));
    ASSERT_TRUE(result);
    // The data contains zero bytes, so the length 10 is needed. Without it the expected value
    // would end at the first zero, after five bytes, and the test would compare against a cut-off
    // array.
    EXPECT_EQ(result->return_(), QByteArray("PK\x03\x04\x14\x00\x00\x00\x08\x00", 10));
}

TEST_F(WSDLCyberSoftTest, EfaturaKullaniciListesiTakesTheInlineStringArray)
{
    server.answer(fixture("efaturaKullaniciListesi.response.xml"));
    efaturaKullaniciListesi2 numbers;
    numbers << QStringLiteral("1234567890") << QStringLiteral("9876543210");
    // This operation takes the list itself and returns the records directly, where the operations
    // above pass a request object and receive a response object.
    const efaturaKullaniciListesiResponse2 records = proxy->efaturaKullaniciListesi(numbers);
    EXPECT_TRUE(xmlEquivalent(server.lastRequest().body, fixture("efaturaKullaniciListesi.request.xml")));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]->vergiTcKimlikNo(), QStringLiteral("1234567890"));
    ASSERT_EQ(records[0]->efaturaKullaniciListesi().size(), 2u);
    // A reference into records, so it is valid only as long as that list is alive and unchanged.
    const eFaturaKullanici& first = *records[0]->efaturaKullaniciListesi()[0];
    EXPECT_EQ(first.etiket(), QStringLiteral("urn:mail:defaultpk@ornek.com.tr"));
    EXPECT_EQ(first.unvan(), QStringLiteral("Örnek Turizm A.Ş."));
    EXPECT_FALSE(first.kamuKurulusu);
    EXPECT_TRUE(records[0]->efaturaKullaniciListesi()[1]->kamuKurulusu);
    // The second user has no title in the answer. The flag is what distinguishes an absent element
    // from an empty one.
    EXPECT_FALSE(records[0]->efaturaKullaniciListesi()[1]->unvan_Specified());
    // A record without users gives an empty list, so callers can loop over it without a separate
    // check.
    EXPECT_TRUE(records[1]->efaturaKullaniciListesi().empty());
}

TEST_F(WSDLCyberSoftTest, UnboundedMembersWithSpecifiedFlagsAreWrittenOnlyWhenSet)
{
    struct Case
    {
        const char* name;
        bool set;
        QByteArray body;
    };
    const QByteArray open = "<cs:gelenBelgeleriAlExt xmlns:cs=\"" + kNs + "\">";
    // With nothing set, only the operation element itself is expected. With one parameter block
    // set, that block appears with the one member it was given and no others.
    const Case cases[] = {{"unset", false, open + "</cs:gelenBelgeleriAlExt>"},
                          {"set", true,
                           open + "<cs:parametreler><cs:belgeTuru>FATURA</cs:belgeTuru></cs:parametreler></"
                                  "cs:gelenBelgeleriAlExt>"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first item names a derived type through xsi:type and the second names none, so a
        // single answer covers both ways of choosing the class.
        server.answer(responseElement("gelenBelgeleriAlExtResponse",
                                      "<return xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                      "xsi:type=\"ns2:belgev2\"><belgeNo>FTR1</belgeNo><zarfId>Z1</zarfId>"
                                      "</return><return><belgeNo>FTR2</belgeNo></return>"));
        gelenBelgeleriAlExt request;
        if (c.set) {
            auto p = std::make_unique<gelenBelgeParametreleri>();
            p->setbelgeTuru(QStringLiteral("FATURA"));
            // The request takes ownership of the block and p is null afterwards, so the block has
            // to be filled before this call.
            request.setparametreler(std::move(p));
        }
        const gelenBelgeleriAlExtResponse2 result = proxy->gelenBelgeleriAlExt(&request);
        EXPECT_TRUE(xmlEquivalent(server.lastRequest().body,
                                  "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                                  "<soap:Body>" +
                                      c.body + "</soap:Body></soap:Envelope>"));
        ASSERT_EQ(result.size(), 2u);
        // The list holds pointers to the declared item type. The cast succeeds only if the reader
        // created a belgev2 object, which is where zarfId is found.
        const auto* belge = dynamic_cast<const belgev2*>(result[0].get());
        ASSERT_TRUE(belge);
        EXPECT_EQ(belge->zarfId(), QStringLiteral("Z1"));
        // Without an xsi:type the item is created as the declared type, checked here by its
        // registered name.
        EXPECT_EQ(result[1]->soapTypeInfo().name, std::string("serviceReturnType2"));
    }

    belgeGonderExt send;
    // The block is present but none of its members has been set, so alanEtiket must not be
    // written.
    send.setparametreler(std::make_unique<gidenBelgeParametreleri>());
    server.answer(responseElement("belgeGonderExtResponse", "<belgeOid>O1</belgeOid>"));
    const auto oid = proxy->belgeGonderExt(&send);
    EXPECT_FALSE(server.lastRequest().body.contains("alanEtiket"));
    ASSERT_TRUE(oid);
    EXPECT_EQ(oid->belgeOid(), QStringLiteral("O1"));
    // Even a null string counts as set: the setter call decides whether the element is written,
    // not the value. Calling a setter with an empty value is therefore not the same as leaving it
    // alone.
    send.parametreler()->setalanEtiket(QString());
    server.answer(responseElement("belgeGonderExtResponse", "<belgeOid>O2</belgeOid>"));
    proxy->belgeGonderExt(&send);
    EXPECT_TRUE(server.lastRequest().body.contains("alanEtiket"));
}

TEST_F(WSDLCyberSoftTest, AnExceptionFaultCarriesItsMessage)
{
    server.answer(fixture("Exception.response.xml"), 500);
    belgeGonder request;
    try {
        // If the call returns normally, the next line fails the test. An exception of another type
        // is not caught here and fails it too.
        proxy->belgeGonder(&request);
        FAIL() << "no fault raised";
    } catch (const Exception& e) {
        // Two separate texts: message_ is a member of the typed fault, while faultString is the
        // general text of the SOAP fault. The different wording shows that neither is filled from
        // the other.
        EXPECT_EQ(e.message_(), QStringLiteral("Kullanıcı adı veya şifre hatalı"));
        EXPECT_EQ(e.faultString(), QStringLiteral("Kullanıcı doğrulanamadı"));
    }
}

TEST_F(WSDLCyberSoftTest, TheMonitorHidesTheTokenPassword)
{
    QStringList seen;
    // The lambda holds seen by reference, so no call may go through this proxy once the test body
    // has ended.
    proxy->rio().setMonitor([&](soap::HttpRio::Direction, const QString& text) { seen << text; });
    EntCyberSoft::WSSecHeaderMdlIsl header;
    header.UserName = QStringLiteral("otel");
    header.PassWord = QStringLiteral("gizli-parola");
    // The header is passed by address and stays in scope until after the call that sends it.
    proxy->rio().addOutgoingHeader(&header);
    server.answer(fixture("belgeGonder.response.xml"));
    belgeGonder request;
    proxy->belgeGonder(&request);

    const QByteArray sent = server.lastRequest().body;
    // The password must really be in the sent body; otherwise its absence from the monitored text
    // would prove nothing.
    EXPECT_TRUE(sent.contains("gizli-parola"));
    EXPECT_TRUE(sent.contains("UsernameToken"));
    // One call gives two monitored texts. The first must still name the operation, so hiding the
    // password may not blank out the whole message.
    ASSERT_EQ(seen.size(), 2);
    EXPECT_FALSE(seen[0].contains(QStringLiteral("gizli-parola"))) << seen[0].toStdString();
    EXPECT_TRUE(seen[0].contains(QStringLiteral("belgeGonder")));
}

TEST_F(WSDLCyberSoftTest, BadAnswersRaise)
{
    belgeGonder request;
    // The four answers are a cut-off document, an envelope with an empty body, an HTML page with
    // status 500 and a SOAP fault without detail. The first two fail in conversion, the third in
    // transport, and the last is raised as a general remote error.
    server.answer("<S:Envelope", 200);
    EXPECT_THROW(proxy->belgeGonder(&request), soap::ConversionError);
    server.answer(soapEnvelope(""));
    EXPECT_THROW(proxy->belgeGonder(&request), soap::ConversionError);
    server.answer("<html>proxy error</html>", 500, "text/html");
    EXPECT_THROW(proxy->belgeGonder(&request), soap::TransportError);
    server.answer(
        soapEnvelope("<S:Fault xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><faultcode>S:Server"
                     "</faultcode><faultstring>iç hata</faultstring></S:Fault>"),
        500);
    try {
        proxy->belgeGonder(&request);
        FAIL() << "no fault raised";
    } catch (const Exception&) {
        FAIL() << "a fault without detail is not an Exception";
    } catch (const soap::RemoteException& e) {
        EXPECT_EQ(e.faultString(), QStringLiteral("iç hata"));
    }
}

TEST(WSDLCyberSoftProxy, WithoutAHostSettingThereIsNoEndpoint)
{
    // There is no fixture here, so the unit is cleared by hand. Otherwise a binding left by an
    // earlier test would stay in force and its settings would decide the outcome.
    soap::Bindings::instance().remove(QStringLiteral("WSDLCyberSoft"));
    RegisterWSDLCyberSoft({});
    try {
        GetConnectorService();
        FAIL() << "no error";
    } catch (const soap::TransportError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("no endpoint configured"));
    }
    // Needed a second time: with the unit still registered, the new settings below would be
    // ignored and the error above would come again.
    soap::Bindings::instance().remove(QStringLiteral("WSDLCyberSoft"));
    soap::BindingSettings settings;
    settings.serviceHost = QStringLiteral("https://connector.example.test/ConnectorService");
    RegisterWSDLCyberSoft(settings);
    // The proxy takes serviceHost as its full URL, path included. The unit stays registered with
    // this host after the test, which does the fixture no harm because SetUp removes it.
    EXPECT_EQ(GetConnectorService()->rio().url(),
              QStringLiteral("https://connector.example.test/ConnectorService"));
}
