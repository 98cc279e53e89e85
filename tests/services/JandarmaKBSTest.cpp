/*
 * Runs the JandarmaKBS SOAP proxy against a stub HTTP server and checks both directions: the XML
 * it sends and the objects it builds from canned replies. A test that makes a call first queues a
 * reply on the server, then invokes the proxy, then inspects the last request, the returned object
 * or both. The first test sends nothing and reads the registered type table instead. The fixture
 * gives each test its own server and proxy.
 */
#include "services/JandarmaKBS.h"

#include "ServiceFixtures.h"
#include "platform/soap/client/Bindings.h"
#include "support/SoapMemberOrder.h"
#include "support/XmlCompare.h"

#include <gtest/gtest.h>

using testsupport::HttpStubServer;
using testsupport::xmlEquivalent;

namespace {

// Spliced into canned and expected XML and compared with the registered namespace of Sonuc. The
// raw-string reply in the foreign guest test spells it out again, so both must change together.
const QByteArray kTesisNs = "http://schemas.datacontract.org/2004/07/KBS_Tesis_Servis";

// The opening parameters of every call.
constexpr qint64 kUser = 10000000146LL;
constexpr qint64 kFacility = 123456;
// The user, facility and password reappear as literal text in `opening` further down; changing one
// only here makes those body comparisons fail.
const QString kPassword = QStringLiteral("tesis-sifresi");

// Builds a successful reply by using the operation name for both wrappers: "MusteriKimlikNoCikis"
// yields MusteriKimlikNoCikisResponse around MusteriKimlikNoCikisResult, holding Basarili and no
// other member.
QByteArray sonucResponse(const char* operation)
{
    // The QByteArray conversion makes the chain a concatenation; a string literal and a char
    // pointer cannot be added.
    return soapEnvelope("<" + QByteArray(operation) + "Response xmlns=\"http://tempuri.org/\"><" + operation +
                        "Result xmlns:a=\"" + kTesisNs + "\"><a:Basarili>true</a:Basarili></" + operation +
                        "Result></" + operation + "Response>");
}

} // namespace

class JandarmaKBSTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Runs before every test, so registration has to tolerate being repeated within one
        // process.
        JandarmaKBS::RegisterJandarmaKBS({});
        proxy = proxyOver<JandarmaKBS::ISrvShsYtkTml>(server);
    }

    const soap::Binding& binding() const
    {
        return soap::Bindings::instance().get(QStringLiteral("JandarmaKBS"));
    }

    // Declared before the proxy, so it is destroyed after it and outlives the client that talks to
    // it.
    HttpStubServer server;
    std::unique_ptr<JandarmaKBS::ISrvShsYtkTml> proxy;
};

TEST_F(JandarmaKBSTest, EveryClassKeepsItsMembersInOrdinalOrderAndTheCountriesAreComplete)
{
    EXPECT_EQ(testsupport::soapMembersOutOfOrder(binding()), QStringList());
    // The null pointer only selects the overload for this enum type.
    const soap::TypeInfo& countries = soapEnumType(static_cast<JandarmaKBS::snfEnum_Ulkeler*>(nullptr));
    // Fatal on mismatch, because the next check indexes entry 54, which needs at least 55 values.
    ASSERT_EQ(countries.enumeration.count, 244u);
    EXPECT_EQ(QString::fromUtf8(countries.enumeration.values[54].name),
              QStringLiteral("CÔTE_DIVOIRE_Ivory_Coast"));
    // The XML name has a dot where the C++ identifier has an underscore, so the two cannot be used
    // interchangeably.
    EXPECT_EQ(binding().types().find(countries)->xmlName, QStringLiteral("snfEnum.Ulkeler"));
    const soap::TypeRegistration* leaf = binding().types().find(JandarmaKBS::Sonuc::soapType());
    ASSERT_TRUE(leaf);
    EXPECT_EQ(leaf->xmlName, QStringLiteral("Sonuc"));
    EXPECT_EQ(leaf->ns, QString::fromLatin1(kTesisNs));
    EXPECT_EQ(binding().types().find(JandarmaKBS::SrvShsYtkTml_Kodlar::soapType())->xmlName,
              QStringLiteral("SrvShsYtkTml.Kodlar"));
}

TEST_F(JandarmaKBSTest, ForeignGuestCheckInWritesOnlyTheSetMembersInTheFacilityNamespace)
{
    // The reply reports a refusal inside an ordinary result, so the call still returns an object.
    // ADI is left out on purpose for the last check of this test.
    server.answer(soapEnvelope(R"(<MusteriYabanciGirisResponse xmlns="http://tempuri.org/">
        <MusteriYabanciGirisResult xmlns:a="http://schemas.datacontract.org/2004/07/KBS_Tesis_Servis">
        <a:ULKKOD>RÉUNION</a:ULKKOD><a:sonuc><a:Basarili>false</a:Basarili><a:HataKodu>HATALI_BELGE</a:HataKodu>
        <a:Mesaj>Belge numarası geçersiz</a:Mesaj></a:sonuc></MusteriYabanciGirisResult></MusteriYabanciGirisResponse>)"));
    JandarmaKBS::MusteriYabanciGirisTalep2 guest;
    guest.setADI(QStringLiteral("Marie"));
    guest.setBELGENO(QStringLiteral("FR123456"));
    guest.setCINSIYET(JandarmaKBS::snfEnum_Cinsiyet::KADIN);
    // Date members are handed over as unique_ptr, so the guest owns them; the guest itself stays
    // on the stack and is passed by address.
    guest.setDOGUMTARIHI(std::make_unique<soap::XsDateTime>(QStringLiteral("1990-02-03T00:00:00")));
    guest.setGRSTRH(std::make_unique<soap::XsDateTime>(QStringLiteral("2024-06-10T14:05:00")));
    guest.setODANO(QString()); // set empty: written as an empty element
    guest.setSOYADI(QStringLiteral("Payet"));
    guest.setULKKOD(JandarmaKBS::snfEnum_Ulkeler::RÉUNION);
    const auto result = proxy->MusteriYabanciGiris(kUser, kFacility, kPassword, &guest);

    const auto request = server.lastRequest();
    EXPECT_TRUE(xmlEquivalent(request.body, serviceFixture("MusteriYabanciGiris.request.xml")));
    // Looks at the raw bytes, since an escaped character reference would be equal as XML yet fail
    // here.
    EXPECT_TRUE(request.body.contains("RÉUNION")) << "sent in UTF-8";
    EXPECT_EQ(request.header("SOAPAction"), "\"http://tempuri.org/ISrvShsYtkTml/MusteriYabanciGiris\"");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->ULKKOD(), JandarmaKBS::snfEnum_Ulkeler::RÉUNION);
    ASSERT_TRUE(result->sonuc());
    EXPECT_FALSE(result->sonuc()->Basarili());
    EXPECT_EQ(result->sonuc()->HataKodu(), QStringLiteral("HATALI_BELGE"));
    // Separates a member absent from the reply from one that arrived empty.
    EXPECT_FALSE(result->ADI_Specified());
}

TEST_F(JandarmaKBSTest, ANilRequestObjectTravelsAsNilAndCodeTableKindInTheModelNamespace)
{
    struct Case
    {
        const char* name;
        std::function<void(JandarmaKBS::ISrvShsYtkTml&)> call;
        // Expected content of the SOAP body; the loop adds the envelope before comparing.
        QByteArray body;
    };
    const QByteArray opening = "<KullaniciTC>10000000146</KullaniciTC><TssKod>123456</TssKod>"
                               "<Sifre>tesis-sifresi</Sifre>";
    // A null request object must still produce its parameter element, marked xsi:nil, rather than
    // vanish from the call.
    const Case cases[] = {
        {"check-out without a request object",
         [](JandarmaKBS::ISrvShsYtkTml& p) { p.PersonelYabanciCikis(kUser, kFacility, kPassword, nullptr); },
         "<PersonelYabanciCikis xmlns=\"http://tempuri.org/\">" + opening + "<personel xmlns=\"" + kTesisNs +
             "\" xsi:nil=\"true\"/></PersonelYabanciCikis>"},
        {"the sex table",
         [](JandarmaKBS::ISrvShsYtkTml& p) {
             // This enum's element is qualified with the KBS_Model namespace, not the one in
             // kTesisNs.
             p.ParametreListele(kUser, kFacility, kPassword,
                                JandarmaKBS::snfEnum_ServisUstKodParametreler::CINSIYET);
         },
         "<ParametreListele xmlns=\"http://tempuri.org/\">" + opening +
             "<parametreTuru "
             "xmlns=\"http://schemas.datacontract.org/2004/07/KBS_Model\">CINSIYET</parametreTuru>"
             "</ParametreListele>"},
        {"a list",
         [](JandarmaKBS::ISrvShsYtkTml& p) { p.PersonelKimlikNoListele(kUser, kFacility, kPassword); },
         "<PersonelKimlikNoListele xmlns=\"http://tempuri.org/\">" + opening + "</PersonelKimlikNoListele>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The placeholder reply carries no result; only the request matters here, so the lambdas
        // drop what the proxy returns.
        server.answer(soapEnvelope("<R xmlns=\"http://tempuri.org/\"/>"));
        c.call(*proxy);
        EXPECT_TRUE(xmlEquivalent(server.lastRequest().body, soapEnvelope(c.body)));
    }
}

TEST_F(JandarmaKBSTest, AListOfThreeRecordsWithANilOutcomeIsOwnedByTheList)
{
    server.answer(serviceFixture("MusteriKimlikNoListele.response.xml"));
    const std::unique_ptr<JandarmaKBS::MusteriKimlikNoListe2> list =
        proxy->MusteriKimlikNoListele(kUser, kFacility, kPassword);
    ASSERT_TRUE(list);
    // A nil outcome reads as a null pointer and also counts as not specified.
    EXPECT_EQ(list->sonuc(), nullptr); // nil: no value
    EXPECT_FALSE(list->sonuc_Specified());
    const JandarmaKBS::ArrayOfMusteriKimlikNoGirisSonuc& items = list->mItems();
    // Checked at compile time: storing raw or shared pointers in the list would break the build.
    static_assert(std::is_same_v<JandarmaKBS::ArrayOfMusteriKimlikNoGirisSonuc::value_type,
                                 std::unique_ptr<JandarmaKBS::MusteriKimlikNoGirisSonuc2>>,
                  "the list owns its records");
    // Stops the test before items 0 to 2 are indexed if the list is shorter.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->ADI(), QStringLiteral("ALİ"));
    EXPECT_EQ(items[0]->KULLANIMSEKLI(), JandarmaKBS::snfEnum_KonaklayanKullanimSekli::KONAKLAMA);
    EXPECT_EQ(items[0]->sonuc(), nullptr);
    EXPECT_TRUE(items[0]->GRSTRH());
    EXPECT_TRUE(items[1]->ODANO().isEmpty());
    ASSERT_TRUE(items[1]->sonuc());
    EXPECT_TRUE(items[1]->sonuc()->Basarili());
    EXPECT_TRUE(items[1]->sonuc()->Mesaj().isEmpty());
    // 10000000390 exceeds the unsigned 32-bit maximum of 4294967295, so this fails if the number
    // is narrowed while parsing.
    EXPECT_EQ(items[2]->KIMLIKNO(), 10000000390LL);
    // Record 1 has an empty room value, whereas here the member must be reported as not set at
    // all.
    EXPECT_FALSE(items[2]->ODANO_Specified());
}

TEST_F(JandarmaKBSTest, CheckOutAnswersWithTheOutcome)
{
    server.answer(sonucResponse("MusteriKimlikNoCikis"));
    JandarmaKBS::MusteriKimlikNoCikisTalep2 request;
    request.setCKSTIP(JandarmaKBS::snfEnum_KonaklayanCikisTurleri::TESISTENCIKIS);
    request.setKIMLIKNO(10000000146LL);
    const auto outcome = proxy->MusteriKimlikNoCikis(kUser, kFacility, kPassword, &request);
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->Basarili());
    // The enum value travels as its name, not as a number.
    EXPECT_TRUE(server.lastRequest().body.contains("TESISTENCIKIS"));
}
