/*
 * Checks the KPS public service proxy in both directions: the SOAP request it writes and the
 * values it reads back. In every test a reply is queued on a local HTTP stub before the proxy is
 * called, and the returned objects or the recorded request are examined afterwards. The fixture
 * gives each test its own stub and a new proxy bound to it, so requests recorded in one test don't
 * show up in another.
 */
#include "services/kpsPublic.h"

#include "ServiceFixtures.h"
#include "platform/soap/ConversionError.h"
#include "platform/soap/RemoteException.h"
#include "support/XmlCompare.h"

#include <gtest/gtest.h>

using testsupport::HttpStubServer;
using testsupport::xmlEquivalent;

class KpsPublicTest : public testing::Test
{
protected:
    void SetUp() override
    {
        kpsPublic::RegisterkpsPublic({});
        proxy = proxyOver<kpsPublic::KPSPublicWebServiceSoap>(server);
    }

    // Declared before proxy, so it is destroyed after it and the proxy never outlives the server
    // it talks to.
    HttpStubServer server;
    std::unique_ptr<kpsPublic::KPSPublicWebServiceSoap> proxy;
};

TEST_F(KpsPublicTest, QueryByPlaceOfRegistrationWritesBeAdSoyadAndReadsTheResultElement)
{
    server.answer(serviceFixture("KayitYerindenKimlikBilgisiSorgula.response.xml"));
    kpsPublic::KayitYerindenKimlikBilgisi be;
    be.IlceKod = 1104;
    be.CiltKod = 12;
    be.AileSiraNo = 34;
    be.BireySiraNo = 2;
    const auto identity =
        proxy->KayitYerindenKimlikBilgisiSorgula(&be, QStringLiteral("AYŞE"), QStringLiteral("ÖZTÜRK"));

    EXPECT_TRUE(xmlEquivalent(server.lastRequest().body,
                              serviceFixture("KayitYerindenKimlikBilgisiSorgula.request.xml")));
    // The quotes belong to the expected header value: SOAP 1.1 sends the action as a quoted URI.
    EXPECT_EQ(server.lastRequest().header("SOAPAction"),
              "\"http://kpspublic.example/WS/Public/KayitYerindenKimlikBilgisiSorgula\"");
    // A null result must end the test here, because the next lines dereference it.
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->TCKimlikNo, 10000000146LL);
    EXPECT_EQ(identity->Cinsiyet, kpsPublic::CinsiyetTipi::Kadin);
    EXPECT_EQ(identity->IlceAd, QStringLiteral("ÇANKAYA"));
    EXPECT_EQ(identity->BireySiraNo, 2);
}

TEST_F(KpsPublicTest, ProvinceListReadsEveryItemOfTheAsmxReply)
{
    server.answer(serviceFixture("IlListesiGetir.response.xml"));
    const kpsPublic::ArrayOfIlBilgisi provinces = proxy->IlListesiGetir();
    ASSERT_EQ(provinces.size(), 2u);
    EXPECT_EQ(provinces[0]->Kod, 1);
    EXPECT_EQ(provinces[0]->Ad, QStringLiteral("ADANA"));
    EXPECT_EQ(provinces[1]->Kod, 34);
    EXPECT_EQ(provinces[1]->Ad, QStringLiteral("İSTANBUL"));
    EXPECT_TRUE(
        xmlEquivalent(server.lastRequest().body,
                      soapEnvelope("<IlListesiGetir xmlns=\"http://kpspublic.example/WS/Public\"/>")));
}

TEST_F(KpsPublicTest, NumberCheckAndDistrictsOfAProvince)
{
    server.answer(soapEnvelope(R"(<TCKimlikNoDogrulaResponse xmlns="http://kpspublic.example/WS/Public">
        <TCKimlikNoDogrulaResult><TCKimlikNo>10000000146</TCKimlikNo><Ad>ALİ</Ad><Soyad>KAYA</Soyad>
        <DogumYil>1975</DogumYil></TCKimlikNoDogrulaResult></TCKimlikNoDogrulaResponse>)"));
    const auto check = proxy->TCKimlikNoDogrula(10000000146LL);
    ASSERT_TRUE(check);
    EXPECT_EQ(check->DogumYil, 1975);
    // This is a plain text match, so unlike the XML comparisons it also pins the ns1 prefix.
    EXPECT_TRUE(server.lastRequest().body.contains("<ns1:tcKimlikNo>10000000146</ns1:tcKimlikNo>"));

    server.answer(
        soapEnvelope(R"(<IleBagliIlceListesiGetirResponse xmlns="http://kpspublic.example/WS/Public">
        <IleBagliIlceListesiGetirResult><IlceBilgisi><Kod>1104</Kod><Ad>ÇANKAYA</Ad><IlKod>6</IlKod></IlceBilgisi>
        </IleBagliIlceListesiGetirResult></IleBagliIlceListesiGetirResponse>)"));
    const kpsPublic::ArrayOfIlceBilgisi districts = proxy->IleBagliIlceListesiGetir(6);
    ASSERT_EQ(districts.size(), 1u);
    EXPECT_EQ(districts[0]->IlKod, 6);
}

TEST_F(KpsPublicTest, AFaultOfTheDocumentServiceAndAMissingResultRaise)
{
    // SOAP 1.1 carries a fault in an HTTP 500 reply, so that status must still lead to parsing the
    // body.
    server.answer(serviceFixture("Fault.response.xml"), 500);
    try {
        proxy->IlceListesiGetir();
        FAIL() << "no fault";
    } catch (const soap::RemoteException& e) {
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("Rapor bulunamadı")));
    }
    // The response element is there but holds no result element. That has to raise a conversion
    // error instead of passing for an empty district list.
    server.answer(soapEnvelope("<IlceListesiGetirResponse xmlns=\"http://kpspublic.example/WS/Public\"/>"));
    EXPECT_THROW(proxy->IlceListesiGetir(), soap::ConversionError);
}
