/*
 * Checks the ttmesaj SOAP client against a local HTTP stub, and then the registration of the
 * service bindings as a group. The client tests queue a reply, make one call through a new proxy
 * and compare the recorded request or the decoded result. The last test works on the process-wide
 * binding registry instead, so it removes the ttmesaj entry before and after itself.
 */
#include "services/ttmesaj.h"

#include "services/ServiceBindings.h"

#include "ServiceFixtures.h"
#include "platform/soap/client/Bindings.h"
#include "support/HttpStubServer.h"
#include "support/XmlCompare.h"

#include <gtest/gtest.h>

using testsupport::HttpStubServer;
using testsupport::xmlEquivalent;

class TtmesajTest : public testing::Test
{
protected:
    void SetUp() override { ttmesaj::Registerttmesaj({}); }

    // Each call builds a new proxy, which lives until the end of the calling statement. Results
    // are therefore stored in variables, and the request is read from the server afterwards.
    std::unique_ptr<ttmesaj::Service1Soap> proxy()
    {
        return ttmesaj::GetService1Soap(false, server.url(QStringLiteral("/service1.asmx")));
    }

    HttpStubServer server;
};

TEST_F(TtmesajTest, SendSingleSmsWritesTheMessageUnderItsExternalName)
{
    server.answer(serviceFixture("sendSingleSMS.response.xml"));
    // The text mixes Turkish letters with XML special characters, so encoding and escaping are
    // both covered by the comparison with the expected request.
    const QString result = proxy()->sendSingleSMS(
        QStringLiteral("otel"), QStringLiteral("gizli"), QStringLiteral("905321112233"),
        QStringLiteral("Rezervasyonunuz onaylandı & <teşekkürler>"), QStringLiteral("KORVANA"), {}, {});
    EXPECT_EQ(result, QStringLiteral("ID:123456"));
    const auto request = server.lastRequest();
    EXPECT_EQ(request.header("SOAPAction"), "\"http://tempuri.org/sendSingleSMS\"");
    EXPECT_TRUE(xmlEquivalent(request.body, serviceFixture("sendSingleSMS.request.xml")));
    // The C++ side's name with the trailing underscore must not leak into the XML.
    EXPECT_FALSE(request.body.contains("message_"));
}

TEST_F(TtmesajTest, OriginatorListReadsTheStringItems)
{
    server.answer(serviceFixture("getSmsOriginatorListbyList.response.xml"));
    const ttmesaj::ArrayOfString_ names =
        proxy()->getSmsOriginatorListbyList(QStringLiteral("u"), QStringLiteral("p"));
    EXPECT_EQ(QStringList(names), (QStringList{QStringLiteral("KORVANA"), QStringLiteral("OTEL A.Ş.")}));
}

TEST_F(TtmesajTest, SmsWithoutContentLeavesItUnspecifiedAndTurkishMemberNamesAreRead)
{
    server.answer(serviceFixture("getSmsDetailFromIDList.response.xml"));
    const ttmesaj::ArrayOfSms list =
        proxy()->getSmsDetailFromIDList(QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("1,2"));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->MesajUzunluğu, 42);
    // Presence is tracked apart from the value: a missing element reads as an empty string, and
    // only the flag tells it from content that was sent empty.
    EXPECT_TRUE(list[0]->Icerik_Specified());
    EXPECT_EQ(list[0]->Icerik(), QStringLiteral("Merhaba"));
    EXPECT_FALSE(list[1]->Icerik_Specified());
    EXPECT_TRUE(list[1]->Icerik().isEmpty());
    EXPECT_EQ(list[1]->GonderimDurum, 2);
}

TEST_F(TtmesajTest, ProcedureWritesMessageAndAcceptsAnEmptyResponse)
{
    // The operation returns nothing, so an empty response element is a complete answer and the
    // call must not throw.
    server.answer(QByteArray(
        R"(<soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/"><soap:Body>)"
        R"(<sendSMSbyInteractiveResponse xmlns="http://tempuri.org/"/></soap:Body></soap:Envelope>)"));
    proxy()->sendSMSbyInteractive(QStringLiteral("A1"), QStringLiteral("U1"), QStringLiteral("Selam"),
                                  QStringLiteral("905320000000"));
    EXPECT_TRUE(xmlEquivalent(server.lastRequest().body, serviceFixture("sendSMSbyInteractive.request.xml")));
}

TEST(ServiceBindings, RegistersEveryUnitOnceWithItsSettings)
{
    // Existing registrations are kept, so an entry left by an earlier test would stop the settings
    // below from taking effect.
    soap::Bindings::instance().remove(QStringLiteral("ttmesaj"));
    soap::BindingSettings sms;
    sms.serviceHost = QStringLiteral("https://sms.example");
    sms.namespaces.insert(QStringLiteral("Placeholder"), QStringLiteral("urn:provider"));
    RegisterServiceBindings({{QStringLiteral("ttmesaj"), sms}});
    RegisterServiceBindings({}); // a second run changes nothing
    const soap::Binding& binding = soap::Bindings::instance().get(QStringLiteral("ttmesaj"));
    EXPECT_EQ(binding.ns("Placeholder"), QStringLiteral("urn:provider"));
    // Called without arguments, the proxy takes its address from the binding: the configured host
    // plus the service's own path.
    EXPECT_EQ(ttmesaj::GetService1Soap()->rio().url(), QStringLiteral("https://sms.example/service1.asmx"));
    // These units had no entry in the settings passed above, yet they must be registered as well.
    for (const char* unit : {"MerozServis", "kpsPublic", "NavisionHotelWebService", "KVDCRM", "WsTamsoOtel",
                             "OdeonHotel", "OdeonKeyDefinition", "JandarmaKBS"})
        EXPECT_TRUE(soap::Bindings::instance().contains(QString::fromLatin1(unit))) << unit;
    // Takes the example host out of the registry again, so that a later registration can apply its
    // own settings.
    soap::Bindings::instance().remove(QStringLiteral("ttmesaj"));
}
