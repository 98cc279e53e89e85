/*
 * Runs the generated SOAP client for the WSDLEdokSis1 unit against a stub server and checks both
 * directions of the traffic. A typical test queues an answer, fills a request object, calls one
 * operation on the proxy, then compares the captured request body with expected XML and the parsed
 * result with known values. The helpers at the top build the invoice data that the ZarfGonder test
 * sends, so their values have to stay in step with its request fixture. The last test makes no
 * call and inspects what registration puts into the shared bindings.
 */
#include "einvoice/WSDLEdokSis1.h"

#include "ContractTestSupport.h"
#include "support/XmlCompare.h"

#include <gtest/gtest.h>

using einvoicetest::envelope;
using testsupport::xmlEquivalent;
using namespace WSDLEdokSis1;

namespace {

// One key serves the fixture lookup, the stubbed proxy and the bindings registry, so it has to
// equal the name under which RegisterWSDLEdokSis1 files its binding.
const QString Unit = QStringLiteral("WSDLEdokSis1");

QByteArray fixture(const char* name)
{
    return einvoicetest::fixture(Unit, QString::fromUtf8(name));
}

QByteArray answer(const char* operation, const QByteArray& result)
{
    const QByteArray op(operation);
    return envelope("<" + op + "Response xmlns=\"http://edoksis.invalid\">" + result + "</" + op +
                    "Response>");
}

// Amounts are held through pointers, and a null pointer means that no value is present. That is
// why each amount is built on the heap, from text rather than from a floating-point number.
std::unique_ptr<soap::XsDecimal> dec(const char* text)
{
    return std::make_unique<soap::XsDecimal>(QString::fromUtf8(text));
}

std::unique_ptr<soap::XsDateTime> at(const char* text)
{
    return std::make_unique<soap::XsDateTime>(QString::fromUtf8(text));
}

// Builds the envelope header with a Mukellef as sender and a plain Taraf as receiver. Nested
// objects are filled first and then moved into their parent, which owns them from that point on,
// so the local pointers must not be used afterwards.
std::unique_ptr<GidenZarf> envelopeOf()
{
    auto zarf = std::make_unique<GidenZarf>();
    zarf->ZarfETTN = QStringLiteral("0b6e1c8a-0000-4000-8000-00000000000a");
    auto sender = std::make_unique<Mukellef>();
    sender->setKimlikNO(QStringLiteral("1234567890"));
    sender->setAdi(QStringLiteral("Örnek Otel"));
    ArrayOfTarafKimlikleri identities;
    // The list owns the new item, so the item is filled through back(); this stays right only
    // while nothing else is pushed in between.
    identities.push_back(std::make_unique<TarafKimlikleri>());
    identities.back()->setKimlikTipi(QStringLiteral("MERSISNO"));
    identities.back()->setKimlikNo(QStringLiteral("0123456789000015"));
    sender->setTarafKimlikleri(std::move(identities));
    zarf->setGonderen(std::move(sender));
    auto receiver = std::make_unique<Taraf>();
    receiver->setKimlikNO(QStringLiteral("9876543210"));
    receiver->setEtiket(QStringLiteral("urn:mail:defaultpk@firma.com.tr"));
    zarf->setAlici(std::move(receiver));
    return zarf;
}

// The figures agree with each other: 2 × 500.00 = 1000.00, and the discount of 100.00 is 0.1 of
// that. The discount is only listed and not taken off, so Tutar and VergiMatrahi both remain
// 1000.00.
std::unique_ptr<GidenFaturaKalemi> line()
{
    auto l = std::make_unique<GidenFaturaKalemi>();
    l->KalemID = 1;
    l->Miktar = dec("2");
    l->ToplamVergiTutari = dec("180.00");
    l->BirimFiyat = dec("500.00");
    l->Tutar = dec("1000.00");
    l->VergiMatrahi = dec("1000.00");
    l->setNot_(QStringLiteral("Balkonlu"));
    l->setMalHizmetAdi(QStringLiteral("Konaklama"));
    ArrayOfAltKalem subLines;
    // An empty quantity marks a sub-line without one. The first entry gets Miktar 1, while the
    // second leaves it null, so one request covers both the set and the unset case.
    for (const auto& [quantity, name, price] :
         {std::tuple{"1", "Kahvaltı", "50.00"}, std::tuple{"", "Akşam yemeği", "80.00"}}) {
        subLines.push_back(std::make_unique<AltKalem>());
        // Tests the first character: for "" that is the terminating zero, so dec is not called and
        // Miktar remains null.
        if (*quantity) subLines.back()->Miktar = dec(quantity);
        subLines.back()->setUrunAdi(QString::fromUtf8(name));
        subLines.back()->BirimTutar = dec(price);
        subLines.back()->ToplamTutar = dec(price);
    }
    l->setAltKalemler(std::move(subLines));
    ArrayOfIskontoArttirim discounts;
    discounts.push_back(std::make_unique<IskontoArttirim>());
    discounts.back()->Tutar = dec("100.00");
    discounts.back()->setNedeni(QStringLiteral("Erken rezervasyon"));
    discounts.back()->Oran = dec("0.1");
    discounts.back()->SiraNumarasi = dec("1");
    l->setIskontoArtirimlar(std::move(discounts));
    return l;
}

// Pairs the invoice head with its single line. The totals repeat the line's amounts: 1000.00 plus
// 180.00 tax gives 1180.00, both with tax included and as the amount to pay. Changing a figure
// here or in line() also means changing the request fixture.
std::unique_ptr<GidenFaturaComplex> firstInvoice()
{
    auto complex = std::make_unique<GidenFaturaComplex>();
    auto f = std::make_unique<GidenFatura>();
    f->setSenaryo(QStringLiteral("TEMELFATURA"));
    f->setFaturaNo(QStringLiteral("EDK2024000000001"));
    f->FaturaETTN = QStringLiteral("f47ac10b-58cc-4372-a567-0e02b2c3d479");
    f->FaturaDuzenlemeZamani = at("2024-03-15T10:00:00");
    f->ToplamVergiTutari = dec("180.00");
    f->ToplamTutar = dec("1000.00");
    f->VergiMatrahi = dec("1000.00");
    f->ToplamTutarVergiDahil = dec("1180.00");
    f->OdenecekTutar = dec("1180.00");
    f->setNotlar(einvoicetest::texts<ArrayOfString>({QStringLiteral("Oda 204"), QStringLiteral("2 gece")}));
    complex->setFatura(std::move(f));
    ArrayOfGidenFaturaKalemi lines;
    lines.push_back(line());
    complex->setKalemler(std::move(lines));
    return complex;
}

} // namespace

class WSDLEdokSis1Test : public testing::Test
{
protected:
    einvoicetest::StubbedProxy<FaturaServiceSoap> stub{Unit, &RegisterWSDLEdokSis1};
    // Bound to the proxy inside stub, so it must be declared after stub: members are initialised
    // in declaration order.
    FaturaServiceSoap& edoksis = *stub.proxy;
};

TEST_F(WSDLEdokSis1Test, ZarfGonderWritesItsPartsInOrderAndReadsItsResult)
{
    // The answer is queued before the call because the call returns only once it has a reply to
    // parse.
    stub.server.answer(fixture("ZarfGonder.response.xml"));
    ZarfGonderGirdi request;
    auto credentials = std::make_unique<Kimlik>();
    credentials->setSistem(QStringLiteral("EDK"));
    credentials->setKullanici(QStringLiteral("otel.kullanici"));
    credentials->setSifre(QStringLiteral("Gizli.Sifre1"));
    request.setKimlik(std::move(credentials));
    request.setZarf(envelopeOf());
    ArrayOfGidenFaturaComplex invoices;
    invoices.push_back(firstInvoice());
    // A second invoice with an empty head and no lines shows how untouched members are written,
    // next to the fully filled first one.
    invoices.push_back(std::make_unique<GidenFaturaComplex>());
    invoices.back()->setFatura(std::make_unique<GidenFatura>());
    request.setFaturalar(std::move(invoices));
    ArrayOfCevapGirdi answers;
    answers.push_back(std::make_unique<CevapGirdi>());
    // The reply entry carries its own credentials with only a user name, separate from the full
    // set on the request itself.
    auto own = std::make_unique<Kimlik>();
    own->setKullanici(QStringLiteral("muhasebe"));
    answers.back()->setKimlik(std::move(own));
    answers.back()->setFaturaNo(QStringLiteral("ABC2024000000009"));
    answers.back()->FaturaDuzenlemeTarihi = at("2024-03-10T00:00:00");
    answers.back()->setCevap(QStringLiteral("KABUL"));
    request.setCevaplar(std::move(answers));

    const auto result = edoksis.ZarfGonder(&request);
    // The quotes are part of the expected value, since the SOAPAction header carries the address
    // as a quoted string.
    EXPECT_EQ(stub.lastAction(), "\"http://edoksis.invalid/ZarfGonder\"");
    EXPECT_TRUE(xmlEquivalent(stub.server.lastRequest().body, fixture("ZarfGonder.request.xml")));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Sonuc(), QStringLiteral("1"));
    // ASSERT leaves the test when the size is wrong, so index 1 below is never read from a shorter
    // list.
    ASSERT_EQ(result->SistemTarafindanVerilenFaturaNumaralari().size(), 2u);
    EXPECT_EQ(result->SistemTarafindanVerilenFaturaNumaralari()[1]->FaturaNo(),
              QStringLiteral("EDK2024000000002"));
    EXPECT_EQ(result->URL(), QStringLiteral("https://portal.invalid/zarf/0b6e1c8a"));
    EXPECT_FALSE(result->ImzaliFaturaBelgesi_Specified());
    // The password was set on the request above, yet the first monitored text must not contain it.
    EXPECT_FALSE(stub.monitored[0].contains(QStringLiteral("Gizli.Sifre1")))
        << stub.monitored[0].toStdString();
}

TEST_F(WSDLEdokSis1Test, FaturaOnaylaWithoutCredentialsWritesNoKimlik)
{
    stub.server.answer(answer("FaturaOnayla", "<FaturaOnaylaResult><Sonuc>1</Sonuc></FaturaOnaylaResult>"));
    FaturaOnaylaGirdi request;
    request.ZarfETTN = QStringLiteral("0b6e1c8a-0000-4000-8000-00000000000a");
    ArrayOfFaturaNumaralari numbers;
    numbers.push_back(std::make_unique<FaturaNumaralari>());
    numbers.back()->FaturaETTN = QStringLiteral("f47ac10b-58cc-4372-a567-0e02b2c3d479");
    numbers.back()->setFaturaNo(QStringLiteral("EDK2024000000001"));
    request.setFaturaNumaralari(std::move(numbers));

    const auto result = edoksis.FaturaOnayla(&request);
    EXPECT_EQ(stub.lastAction(), "\"http://edoksis.invalid/FaturaOnayla\"");
    // Kimlik was never set, and the expected body goes straight from Girdi to ZarfETTN: an unset
    // object is left out, not written as nil. FaturaNumaralari appears twice because the list and
    // its items share that name.
    EXPECT_TRUE(xmlEquivalent(stub.server.lastRequest().body,
                              envelope("<FaturaOnayla xmlns=\"http://edoksis.invalid\"><Girdi>"
                                       "<ZarfETTN>0b6e1c8a-0000-4000-8000-00000000000a</ZarfETTN>"
                                       "<FaturaNumaralari><FaturaNumaralari>"
                                       "<FaturaETTN>f47ac10b-58cc-4372-a567-0e02b2c3d479</FaturaETTN>"
                                       "<FaturaNo>EDK2024000000001</FaturaNo>"
                                       "</FaturaNumaralari></FaturaNumaralari></Girdi></FaturaOnayla>")));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Sonuc(), QStringLiteral("1"));
}

TEST_F(WSDLEdokSis1Test, GelenFaturaListelemeReadsTheReceiverBeforeTheSeller)
{
    stub.server.answer(fixture("GelenFaturaListeleme.response.xml"));
    GelenFaturaListelemeGirdi request;
    request.FaturaDuzenlemeTarihiBaslangic = at("2024-03-01T00:00:00");
    const auto result = edoksis.GelenFaturaListeleme(&request);
    // Only the start date was assigned. The unset end date still appears, marked xsi:nil, and the
    // untouched boolean is written as false, so neither may be dropped from the request.
    EXPECT_TRUE(xmlEquivalent(
        stub.server.lastRequest().body,
        envelope("<GelenFaturaListeleme xmlns=\"http://edoksis.invalid\" "
                 "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><Girdi>"
                 "<FaturaDuzenlemeTarihiBaslangic>2024-03-01T00:00:00</FaturaDuzenlemeTarihiBaslangic>"
                 "<FaturaDuzenlemeTarihiBitis xsi:nil=\"true\"/><SubelerideIslemle>false</SubelerideIslemle>"
                 "</Girdi></GelenFaturaListeleme>")));
    ASSERT_TRUE(result);
    ASSERT_EQ(result->Faturalar().size(), 1u);
    const GelenFaturaListelemeYapisi& item = *result->Faturalar()[0];
    ASSERT_TRUE(item.Fatura());
    const GelenFatura& invoice = *item.Fatura();
    ASSERT_TRUE(invoice.Alici());
    // Compares type descriptions by address, so a buyer that reports any type other than Mukellef
    // fails, even if its fields read correctly.
    EXPECT_EQ(&invoice.Alici()->soapTypeInfo(), &Mukellef::soapType());
    EXPECT_EQ(invoice.Alici()->KimlikNO(), QStringLiteral("1234567890"));
    ASSERT_TRUE(invoice.Satici());
    EXPECT_EQ(invoice.Satici()->Etiket(), QStringLiteral("urn:mail:defaultgb@tedarikci.com.tr"));
    EXPECT_EQ(invoice.Satici()->Adi(), QStringLiteral("Tedarikçi Ltd."));
    EXPECT_EQ(invoice.PKEtiketi(), QStringLiteral("urn:mail:defaultpk@otel.com.tr"));
    // An amount without a value has to come out as a null pointer, which callers can tell apart
    // from an amount of zero.
    EXPECT_FALSE(invoice.ToplamVergiTutari);
    EXPECT_EQ(invoice.OdenecekTutar->text(), QStringLiteral("295.00"));
    ASSERT_EQ(item.Kalemler().size(), 1u);
    EXPECT_EQ(item.Kalemler()[0]->Not_(), QStringLiteral("Havlu"));
    EXPECT_EQ(item.ZarfETTN, QStringLiteral("0b6e1c8a-0000-4000-8000-00000000000b"));
    EXPECT_FALSE(item.OlusturmaZamani);
    EXPECT_EQ(item.Durum(), QStringLiteral("YENI"));
}

// SatirReferansi holds 0 to 255, so the test takes the upper limit and one value beyond each end.
// Plain narrowing to eight bits would turn 300 into 44 and -1 into 255, giving a wrong line
// reference without any error.
TEST_F(WSDLEdokSis1Test, ALineReferenceOutsideAnUnsignedByteIsRefused)
{
    // Only the reference differs between replies. The QByteArray around the first literal makes
    // the + signs join text, as two character pointers cannot be added.
    const auto reply = [](const char* reference) {
        return answer(
            "UygulamaYanitiListeleme",
            QByteArray("<UygulamaYanitiListelemeResult><UygulamaYanitlari><UygulamaYaniti>"
                       "<BelgeETTN>3f2504e0-4f89-11d3-9a0c-0305e82c3301</BelgeETTN>"
                       "<OlusturmaZamani>2024-03-10T00:00:00</OlusturmaZamani><BelgeYanitlari><BelgeYaniti>"
                       "<ReferansBelgeTarihi>2024-03-10T00:00:00</ReferansBelgeTarihi><YanitSatirlari>"
                       "<SatirYaniti><SatirReferansi>") +
                reference +
                "</SatirReferansi></SatirYaniti></YanitSatirlari></BelgeYaniti></BelgeYanitlari>"
                "</UygulamaYaniti></UygulamaYanitlari></UygulamaYanitiListelemeResult>");
    };
    UygulamaYanitiListelemeGirdi request;
    // The limit value goes first: once 255 is read from this reply, the later refusals can be put
    // down to the number and not to the surrounding XML.
    stub.server.answer(reply("255"));
    const auto accepted = edoksis.UygulamaYanitiListeleme(&request);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->UygulamaYanitlari()[0]->BelgeYanitlari()[0]->YanitSatirlari()[0]->SatirReferansi,
              255);

    for (const char* outside : {"300", "-1"}) {
        stub.server.answer(reply(outside));
        try {
            edoksis.UygulamaYanitiListeleme(&request);
            // ADD_FAILURE records the failure without leaving the test, so -1 is still tried if
            // 300 slips through. An exception of another type is not caught here and fails the
            // test.
            ADD_FAILURE() << outside << " was accepted";
        } catch (const soap::ConversionError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("SatirReferansi"))) << e.message().toStdString();
        }
    }
}

TEST_F(WSDLEdokSis1Test, BadAnswersAreRefused)
{
    FaturaSorgulamaGirdi request;
    // The call is handed over as a lambda so that the helper can set up the server's answers and
    // make the call itself.
    einvoicetest::expectBadAnswersRefused(
        stub.server, [&] { edoksis.FaturaSorgulama(&request); }, "");
}

TEST(WSDLEdokSis1Contract, RegistrationFollowsTheContract)
{
    // The registry is shared by the whole process and earlier tests may have filled it, so the old
    // entry is removed to examine a fresh registration.
    soap::Bindings::instance().remove(Unit);
    RegisterWSDLEdokSis1({});
    const soap::Binding& binding = soap::Bindings::instance().get(Unit);
    // The lists are compared element by element, so the order of the operations counts as well as
    // their names.
    EXPECT_EQ(einvoicetest::operationNames(FaturaServiceSoap::soapInterface()),
              QStringList({"FaturaPDFGoruntule", "EFaturaFirmalari", "EFaturaFirmalari2", "ZarfGonder",
                           "CevapVer", "GelenFaturaListeleme", "UygulamaYanitiListeleme", "FaturaAlindi",
                           "UygulamaYanitiAlindi", "FaturaSorgulama", "FaturaGoruntule", "FaturaOnayla",
                           "EksikReferans", "GidenFaturaListeleme", "AdresDefteriKaydi"}));
    // These two ports declare no operations but must still be registered, with the same namespace
    // and encoding and with no default action.
    for (const soap::InterfaceInfo* port :
         {&FaturaServiceHttpGet::soapInterface(), &FaturaServiceHttpPost::soapInterface()}) {
        EXPECT_EQ(port->operationCount, 0u) << port->name;
        const soap::InterfaceRegistration* reg = binding.interfaces().find(*port);
        ASSERT_TRUE(reg) << port->name;
        EXPECT_EQ(reg->ns, QStringLiteral("http://edoksis.invalid"));
        EXPECT_EQ(reg->encoding, QStringLiteral("utf-8"));
        EXPECT_EQ(reg->options, unsigned(soap::NoInvokeOptions));
        EXPECT_TRUE(reg->defaultAction.isEmpty());
    }
    // EXPECT_STREQ compares the characters; EXPECT_EQ on C strings would compare addresses.
    EXPECT_STREQ(FaturaServiceHttpGet::soapInterface().guid, "{39958883-E351-8CA0-47A0-7A0FE4A1FDB3}");
    const soap::TypeRegistration* guidType = binding.types().find(guid::soapType());
    ASSERT_TRUE(guidType);
    // The guid type lives in the toolkit's types namespace, not in that of the service.
    EXPECT_EQ(guidType->ns, QStringLiteral("http://microsoft.com/wsdl/types/"));
    EXPECT_EQ(binding.types().find(IskontoArttirim::soapType())->xmlName, QStringLiteral("IskontoArttirim"));
}
