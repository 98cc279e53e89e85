/*
 * Checks the two Odeon bindings through calls to a stub server and through their registration
 * data. The SOAP ports are called for real: a reply is queued, an authentication header may be
 * attached to the proxy, and the recorded body is compared. The HTTP GET and POST ports are merely
 * registered, so the last test looks them up in the registry and expects their calls to throw
 * before anything is sent.
 */
#include "services/OdeonHotel.h"
#include "services/OdeonKeyDefinition.h"

#include "ServiceFixtures.h"
#include "platform/soap/client/Bindings.h"
#include "support/XmlCompare.h"

#include <gtest/gtest.h>

using testsupport::HttpStubServer;
using testsupport::xmlEquivalent;

class OdeonKeyDefinitionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        OdeonKeyDefinition::RegisterOdeonKeyDefinition({});
        proxy = proxyOver<OdeonKeyDefinition::KeyDefinitionSoap>(server);
    }

    // Declared ahead of proxy so that the proxy, which points at it, is destroyed first.
    HttpStubServer server;
    std::unique_ptr<OdeonKeyDefinition::KeyDefinitionSoap> proxy;
};

TEST_F(OdeonKeyDefinitionTest, HotelsWritesTheHeaderWithOnlyTheSetMembersAndAnEmptyBodyElement)
{
    server.answer(
        soapEnvelope(R"(<HotelsResponse xmlns="http://tempuri.org/"><HotelsResult/></HotelsResponse>)"));
    OdeonKeyDefinition::AuthHeader header;
    header.setusername(QStringLiteral("otel"));
    // The proxy is given the address of a local object, so the header has to stay alive until the
    // call is done.
    proxy->rio().addOutgoingHeader(&header);
    proxy->Hotels();
    // The password was never set, so its element must be missing from the header, not written
    // empty.
    EXPECT_TRUE(
        xmlEquivalent(server.lastRequest().body,
                      soapEnvelope("<Hotels xmlns=\"http://tempuri.org/\"/>",
                                   "<AuthHeader xmlns=\"http://tempuri.org/\"><username>otel</username>"
                                   "</AuthHeader>")));
    EXPECT_EQ(server.lastRequest().header("SOAPAction"), "\"http://tempuri.org/Hotels\"");
}

TEST_F(OdeonKeyDefinitionTest, HotelsResultIsHandedOverAsRawXml)
{
    // One row per reply: the result element to send, the number of top-level nodes expected, and
    // the name of the first if there is one.
    struct Case
    {
        const char* name;
        const char* result;
        std::size_t nodes;
        const char* firstElement;
    };
    const Case cases[] = {
        {"empty", "<HotelsResult/>", 0, ""},
        {"holding elements", "<HotelsResult><Hotels><Hotel ID=\"7\">Deniz</Hotel></Hotels></HotelsResult>", 1,
         "Hotels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer(soapEnvelope("<HotelsResponse xmlns=\"http://tempuri.org/\">" + QByteArray(c.result) +
                                   "</HotelsResponse>"));
        const std::unique_ptr<soap::XmlData> xml = proxy->Hotels();
        // An empty result element still gives an object, one with zero nodes; null would mean
        // something else.
        ASSERT_TRUE(xml);
        EXPECT_EQ(xml->nodes().size(), c.nodes);
        // With zero nodes there is no root element to look at.
        if (c.nodes) {
            EXPECT_EQ(xml->rootElement()->name(), QLatin1String(c.firstElement));
            // The reply declares this namespace two levels up, on the response element, so the raw
            // node must have kept the inherited one.
            EXPECT_EQ(xml->rootElement()->ns(), QStringLiteral("http://tempuri.org/"));
        }
    }
}

TEST_F(OdeonKeyDefinitionTest, MealsWritesItsParametersInOrderWithTheDatesInSchemaForm)
{
    server.answer(soapEnvelope(R"(<MealsResponse xmlns="http://tempuri.org/"/>)"));
    // This date has no zone while the next two carry +03:00. The expected body repeats all three
    // as given, with no shift to UTC and no zone added.
    const soap::XsDateTime resDate(QStringLiteral("2024-05-01T00:00:00"));
    const soap::XsDateTime accBegin(QStringLiteral("2024-06-10T14:00:00+03:00"));
    const soap::XsDateTime accEnd(QStringLiteral("2024-06-17T12:00:00+03:00"));
    // The response holds no MealsResult, which gives null, in contrast to the empty element in the
    // Hotels test.
    EXPECT_EQ(proxy->Meals(42, &resDate, &accBegin, &accEnd), nullptr);
    EXPECT_TRUE(xmlEquivalent(server.lastRequest().body, soapEnvelope(R"(<Meals xmlns="http://tempuri.org/">
        <hotelID>42</hotelID><resDate>2024-05-01T00:00:00</resDate><accBegin>2024-06-10T14:00:00+03:00</accBegin>
        <accEnd>2024-06-17T12:00:00+03:00</accEnd></Meals>)")));
}

TEST(OdeonHotel, VoucherConfirmReturnsPlainTextAndTheHeaderIsRegisteredForAllMessages)
{
    OdeonHotel::RegisterOdeonHotel({});
    HttpStubServer server;
    auto proxy = proxyOver<OdeonHotel::HotelSoap>(server);
    server.answer(soapEnvelope(R"(<VoucherConfirmResponse xmlns="http://tempuri.org/">
        <VoucherConfirmResult>&lt;ok count="2"/&gt;</VoucherConfirmResult></VoucherConfirmResponse>)"));
    OdeonHotel::AuthHeader header;
    header.setusername(QStringLiteral("otel"));
    header.setpassword(QStringLiteral("gizli"));
    proxy->rio().addOutgoingHeader(&header);
    // The argument is XML passed as plain text: it is escaped on the way out, and the reply's &lt;
    // and &gt; come back as angle brackets.
    EXPECT_EQ(proxy->VoucherConfirm(QStringLiteral("<vouchers/>")), QStringLiteral("<ok count=\"2\"/>"));
    EXPECT_TRUE(xmlEquivalent(
        server.lastRequest().body,
        soapEnvelope("<VoucherConfirm xmlns=\"http://tempuri.org/\"><xml>&lt;vouchers/&gt;</xml>"
                     "</VoucherConfirm>",
                     "<AuthHeader xmlns=\"http://tempuri.org/\"><username>otel</username>"
                     "<password>gizli</password></AuthHeader>")));

    const soap::Binding& binding = soap::Bindings::instance().get(QStringLiteral("OdeonHotel"));
    const soap::InterfaceRegistration* soapPort =
        binding.interfaces().find(OdeonHotel::HotelSoap::soapInterface());
    // Checking the pointer and the count here keeps the two lookups of headers[0] within bounds.
    ASSERT_TRUE(soapPort && soapPort->headers.size() == 1);
    EXPECT_EQ(soapPort->headers[0].type, &OdeonHotel::AuthHeader::soapType());
    EXPECT_EQ(soapPort->headers[0].use, soap::HeaderRegistration::Use::All);
    const soap::TypeRegistration* boolean = binding.types().find(OdeonHotel::boolean_::soapType());
    ASSERT_TRUE(boolean);
    EXPECT_EQ(boolean->xmlName, QStringLiteral("boolean"));
    // The service has its own boolean type under that XML name, and the built-in bool must not be
    // registered beside it.
    EXPECT_EQ(binding.types().find(soap::builtinType<bool>()), nullptr);
}

TEST(OdeonHttpPorts, AreRegisteredAsListedAndACallPostsNothing)
{
    OdeonHotel::RegisterOdeonHotel({});
    OdeonKeyDefinition::RegisterOdeonKeyDefinition({});
    HttpStubServer server;
    // Holds the properties the four HTTP ports share; the number of operations is the one that
    // differs between the two services.
    const auto check = [](const soap::InterfaceRegistration* port, std::size_t operations) {
        // A failed ASSERT leaves just this lambda, so a port that is not found ends its own checks
        // while the calls after it still run.
        ASSERT_TRUE(port);
        EXPECT_TRUE(port->httpPort);
        EXPECT_EQ(port->ns, QStringLiteral("http://tempuri.org/"));
        EXPECT_EQ(port->encoding, QStringLiteral("utf-8"));
        EXPECT_TRUE(port->defaultAction.isEmpty());
        EXPECT_EQ(port->options, soap::NoInvokeOptions);
        EXPECT_TRUE(port->headers.empty());
        EXPECT_EQ(port->operations.size(), operations);
    };
    const soap::InvokableRegistry& hotel =
        soap::Bindings::instance().get(QStringLiteral("OdeonHotel")).interfaces();
    const soap::InvokableRegistry& keys =
        soap::Bindings::instance().get(QStringLiteral("OdeonKeyDefinition")).interfaces();
    check(hotel.find(OdeonHotel::HotelHttpGet::soapInterface()), 4);
    check(hotel.find(OdeonHotel::HotelHttpPost::soapInterface()), 4);
    check(keys.find(OdeonKeyDefinition::KeyDefinitionHttpGet::soapInterface()), 22);
    check(keys.find(OdeonKeyDefinition::KeyDefinitionHttpPost::soapInterface()), 22);
    // The index counts from zero, so Meals is the twelfth of the 22 operations; this pins the
    // order of registration as well as the number.
    EXPECT_EQ(keys.find(OdeonKeyDefinition::KeyDefinitionHttpPost::soapInterface())->operations[11].xmlName,
              QStringLiteral("Meals"));

    auto post = proxyOver<OdeonHotel::HotelHttpPost>(server);
    EXPECT_THROW(post->VoucherConfirm(QStringLiteral("<v/>")), soap::SoapError);
    auto get = proxyOver<OdeonKeyDefinition::KeyDefinitionHttpGet>(server);
    EXPECT_THROW(get->Meals(QStringLiteral("1"), QString(), QString(), QString()), soap::SoapError);
    // Both calls threw, and the stub must not have seen a request from either.
    EXPECT_TRUE(server.requests().empty());
}
