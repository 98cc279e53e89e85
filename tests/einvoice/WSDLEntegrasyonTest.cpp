/*
 * Checks the WSDLEntegrasyon client by sending calls to a local stub server and comparing the XML
 * that arrives and the objects that come back. SetUp renews the registration and points a new
 * proxy at the server, after which each call test queues an answer, calls and inspects the last
 * request. Two tests work without a call: one serialises an object directly through the registered
 * binding, the other looks up registration entries.
 */
#include "einvoice/WSDLEntegrasyon.h"

#include "platform/soap/client/Bindings.h"
#include "platform/soap/message/Document.h"
#include "support/HttpStubServer.h"
#include "support/XmlCompare.h"

#include <QFile>

#include <gtest/gtest.h>

using testsupport::HttpStubServer;
using testsupport::xmlEquivalent;

namespace {

// Throws when the file cannot be opened, so a wrong path fails under its own name and not later as
// a puzzling mismatch against empty XML. EINVOICE_FIXTURES must be a string literal, because it is
// joined with "/" at compile time.
QByteArray fixture(const QString& name)
{
    QFile f(QStringLiteral(EINVOICE_FIXTURES "/") + name);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("missing fixture " + name.toStdString());
    return f.readAll();
}

// Builds the attachment for BelgeGonder. The flag decides whether the content type is set at all,
// which differs from setting it to an empty text.
std::unique_ptr<WSDLEntegrasyon::documentType> document(bool withContentType)
{
    auto doc = std::make_unique<WSDLEntegrasyon::documentType>();
    doc->setfileName(QStringLiteral("FTR2024000000001.zip"));
    auto data = std::make_unique<WSDLEntegrasyon::base64Binary>();
    // The explicit length keeps the content at exactly four bytes, which the base64 check in a
    // later test relies on.
    data->Text = QByteArray("PK\x03\x04", 4);
    if (withContentType) data->setcontentType(QStringLiteral("application/zip"));
    doc->setbinaryData(std::move(data));
    doc->sethash(QStringLiteral("5d41402abc4b2a76b9719d911017c592"));
    return doc;
}

} // namespace

class WSDLEntegrasyonTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Removing comes before registering so that nothing left by an earlier test is carried
        // over.
        soap::Bindings::instance().remove(QStringLiteral("WSDLEntegrasyon"));
        WSDLEntegrasyon::RegisterWSDLEntegrasyon({});
        proxy = std::make_unique<WSDLEntegrasyon::EFaturaSoap>();
        proxy->rio().setUrl(server.url(QStringLiteral("/EFatura.asmx")));
        // Limits the wait to two seconds, so a reply that never comes fails the test and does not
        // stall the run.
        proxy->rio().transport().options().receiveTimeoutMs = 2000;
    }

    // Declared before the proxy and therefore destroyed after it, so the server outlives the
    // client that talks to it.
    HttpStubServer server;
    std::unique_ptr<WSDLEntegrasyon::EFaturaSoap> proxy;
};

TEST_F(WSDLEntegrasyonTest, BelgeGonderSendsTheDocumentInTheRevenueNamespace)
{
    server.answer(fixture(QStringLiteral("BelgeGonder.response.xml")));
    const auto doc = document(true);
    // The call gets a bare pointer while doc keeps ownership, so the document must live until the
    // call returns.
    const auto result = proxy->BelgeGonder(doc.get(), QStringLiteral("H-2024-0001"));

    const auto request = server.lastRequest();
    EXPECT_EQ(request.header("SOAPAction"), "\"http://tempuri.org/BelgeGonder\"");
    EXPECT_TRUE(xmlEquivalent(request.body, fixture(QStringLiteral("BelgeGonder.request.xml"))));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->msg(), QStringLiteral("Belge alındı"));
    EXPECT_EQ(result->hash(), QStringLiteral("5d41402abc4b2a76b9719d911017c592"));
}

TEST_F(WSDLEntegrasyonTest, ContentTypeIsWrittenOnlyWhenSet)
{
    server.answer(fixture(QStringLiteral("BelgeGonder.response.xml")));
    // The temporary document lives until the end of this full statement, which covers the whole
    // call.
    proxy->BelgeGonder(document(false).get(), QStringLiteral("H"));
    const QByteArray body = server.lastRequest().body;
    EXPECT_FALSE(body.contains("contentType")) << body.toStdString();
    // Base64 of the four bytes: the first three give UEsD and the remaining 04 gives BA==. The
    // angle brackets make sure that this is the element's entire text.
    EXPECT_TRUE(body.contains(">UEsDBA==<")) << body.toStdString();
}

TEST_F(WSDLEntegrasyonTest, BelgeSorgulaReadsTurkishNamesNilAndTheErpState)
{
    server.answer(fixture(QStringLiteral("BelgeSorgula.response.xml")));
    const auto info = proxy->BelgeSorgula(QStringLiteral("FTR2024000000001"), QStringLiteral("H"));
    EXPECT_TRUE(
        xmlEquivalent(server.lastRequest().body,
                      "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                      "<BelgeSorgula xmlns=\"http://tempuri.org/\"><belgeNo>FTR2024000000001</belgeNo>"
                      "<hashCode>H</hashCode></BelgeSorgula></soap:Body></soap:Envelope>"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->KNO, QStringLiteral("3f2504e0-4f89-11d3-9a0c-0305e82c3301"));
    EXPECT_TRUE(info->UUID.isEmpty());
    EXPECT_EQ(info->BelgeTürü(), QStringLiteral("EFATURA"));
    ASSERT_TRUE(info->Alıcı());
    EXPECT_EQ(info->Alıcı()->Ünvanı(), QStringLiteral("Örnek Turizm A.Ş."));
    EXPECT_EQ(info->Alıcı()->VergiNumarası(), QStringLiteral("1234567890"));
    EXPECT_FALSE(info->Gönderen_Specified());
    // The enum value is matched from its Turkish name, so the non-ASCII letters have to survive
    // parsing.
    EXPECT_EQ(info->ErpDurum, WSDLEntegrasyon::ERPDurum::KayıtBulanamadı);
    EXPECT_EQ(info->ERPHataDetayı(), QStringLiteral("Belge ERP sisteminde bulunamadı"));
}

// Only ErpDurum is assigned. KNO and UUID must still appear as empty elements and Durum as 0,
// while no other member may be written.
TEST_F(WSDLEntegrasyonTest, ANewBelgeInfoWritesItsRequiredMembers)
{
    WSDLEntegrasyon::BelgeInfo info;
    info.ErpDurum = WSDLEntegrasyon::ERPDurum::İşlendi;
    // Uses the binding that SetUp registered; the last two arguments give the root element its
    // namespace and name.
    const QByteArray written =
        soap::writeDocument(soap::Bindings::instance().get(QStringLiteral("WSDLEntegrasyon")), info,
                            QStringLiteral("http://tempuri.org/"), QStringLiteral("BelgeInfo"));
    EXPECT_TRUE(xmlEquivalent(written,
                              "<BelgeInfo xmlns=\"http://tempuri.org/\"><KNO/><UUID/><Durum>0</Durum>"
                              "<ErpDurum>İşlendi</ErpDurum></BelgeInfo>"));
}

TEST(WSDLEntegrasyonRegistration, GuidIsANamedSimpleTypeOfTheToolkitTypes)
{
    // Registers without removing first, so this may be a repeat within the same process, and the
    // lookups below must hold either way.
    WSDLEntegrasyon::RegisterWSDLEntegrasyon({});
    const soap::Binding& binding = soap::Bindings::instance().get(QStringLiteral("WSDLEntegrasyon"));
    const soap::TypeRegistration* guid = binding.types().find(WSDLEntegrasyon::guid::soapType());
    ASSERT_TRUE(guid);
    EXPECT_EQ(guid->xmlName, QStringLiteral("guid"));
    EXPECT_EQ(guid->ns, QStringLiteral("http://microsoft.com/wsdl/types/"));
    const soap::InterfaceRegistration* iface =
        binding.interfaces().find(WSDLEntegrasyon::EFaturaSoap::soapInterface());
    ASSERT_TRUE(iface);
    EXPECT_STREQ(iface->info->guid, "{C867B989-A343-6695-919F-8136410CB1A8}");
    EXPECT_EQ(iface->encoding, QStringLiteral("utf-8"));
    EXPECT_TRUE(iface->headers.empty());
    EXPECT_TRUE(iface->faults.empty());
}
