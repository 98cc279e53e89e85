/*
 * Calls the KVDCRM proxy against a local HTTP stub and checks both directions of the SOAP
 * exchange. The fixture registers the binding and then builds a proxy aimed at its server. A test
 * queues the canned reply before it calls, because the call returns its result directly, and
 * afterwards compares the recorded request and the decoded values.
 */
#include "services/KVDCRM.h"

#include "ServiceFixtures.h"
#include "platform/soap/RemoteException.h"
#include "support/XmlCompare.h"

#include <gtest/gtest.h>

using testsupport::HttpStubServer;
using testsupport::xmlEquivalent;

namespace {

KVDCRM::xsd_stringArray strings(std::initializer_list<QString> items)
{
    KVDCRM::xsd_stringArray a;
    for (const QString& s : items)
        a.append(s);
    return a;
}

} // namespace

class KVDCRMTest : public testing::Test
{
protected:
    void SetUp() override
    {
        KVDCRM::RegisterKVDCRM({});
        proxy = proxyOver<KVDCRM::CRMWS>(server);
    }

    // Stands before proxy so that it is destroyed after it: members go in reverse order, and the
    // proxy never outlives the server it points at.
    HttpStubServer server;
    std::unique_ptr<KVDCRM::CRMWS> proxy;
};

TEST_F(KVDCRMTest, CreateContactIsAnEncodedRpcCallWhoseInOutArraysAreRefilledFromMultiRefs)
{
    server.answer(serviceFixture("CREATECONTACT.response.xml"));
    KVDCRM::xsd_stringArray names = strings({QStringLiteral("FIRSTNAME"), QStringLiteral("LASTNAME")});
    // The two arrays run in parallel and are refilled by the call: two pairs go in and three come
    // back, the new one being CONTACTID with K-1001.
    KVDCRM::xsd_stringArray values = strings({QStringLiteral("Selin"), QStringLiteral("Yıldız")});
    const auto result = proxy->CREATECONTACT(QStringLiteral("ANT"), QStringLiteral("P-77"), names, values);

    const auto request = server.lastRequest();
    EXPECT_TRUE(xmlEquivalent(request.body, serviceFixture("CREATECONTACT.request.xml")));
    // An empty action is still sent, as a pair of quotes.
    EXPECT_EQ(request.header("SOAPAction"), "\"\"");
    EXPECT_EQ(request.header("Content-Type"), "text/xml; charset=UTF-8");
    EXPECT_EQ(QStringList(names), (QStringList{QStringLiteral("FIRSTNAME"), QStringLiteral("LASTNAME"),
                                               QStringLiteral("CONTACTID")}));
    EXPECT_EQ(QStringList(values),
              (QStringList{QStringLiteral("Selin"), QStringLiteral("Yıldız"), QStringLiteral("K-1001")}));
    // Stops the test on a null result, since the lines below dereference it.
    ASSERT_TRUE(result);
    EXPECT_EQ(result->CODE, 0);
    EXPECT_EQ(result->DETAIL, QStringLiteral("Kayıt oluşturuldu"));
    EXPECT_EQ(result->CONTACTID, QStringLiteral("K-1001"));
    EXPECT_EQ(QStringList(result->FIELDVALUES2RETURN), QStringList{QStringLiteral("K-1001")});
}

TEST_F(KVDCRMTest, GetContactsReadsTheReferencedPersonRecords)
{
    server.answer(serviceFixture("GETCONTACTS.response.xml"));
    const KVDCRM::MULTIPERSONFIELDARRAY people =
        proxy->GETCONTACTS(QStringLiteral("ANT"), QStringLiteral("Sel"), QString(), QString());
    ASSERT_EQ(people.size(), 2u);
    EXPECT_EQ(people[0]->LASTNAME, QStringLiteral("Yıldız"));
    EXPECT_EQ(people[0]->CONTACTID, QStringLiteral("K-1001"));
    EXPECT_EQ(people[1]->FIRSTNAME, QStringLiteral("Selim"));
    // The two empty arguments must appear as empty elements typed xsd:string, neither left out nor
    // marked nil.
    EXPECT_TRUE(
        xmlEquivalent(server.lastRequest().body, soapEnvelope(R"(<c:GETCONTACTS xmlns:c="urn:DefaultNamespace"
        soap:encodingStyle="http://schemas.xmlsoap.org/soap/encoding/"><SITE xsi:type="xsd:string">ANT</SITE>
        <FIRSTNAME xsi:type="xsd:string">Sel</FIRSTNAME><MIDDLENAME xsi:type="xsd:string"></MIDDLENAME>
        <LASTNAME xsi:type="xsd:string"></LASTNAME></c:GETCONTACTS>)")));
}

TEST_F(KVDCRMTest, AFaultOfTheRpcServiceRaisesTheRemoteException)
{
    // The HTTP status is 500, yet the caller must get the parsed fault and not a transport
    // failure.
    server.answer(soapEnvelope(R"(<soap:Fault><faultcode>soap:Server.userException</faultcode>
        <faultstring>java.lang.IllegalArgumentException: SITE</faultstring></soap:Fault>)"),
                  500);
    KVDCRM::xsd_stringArray names;
    KVDCRM::xsd_stringArray values;
    try {
        proxy->CREATECONTACT(QString(), QString(), names, values);
        // Reached when the call returns normally, so a missing exception cannot pass unnoticed.
        FAIL() << "no fault";
    } catch (const soap::RemoteException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("java.lang.IllegalArgumentException: SITE"));
        EXPECT_EQ(e.faultCode(), QStringLiteral("soap:Server.userException"));
    }
}
