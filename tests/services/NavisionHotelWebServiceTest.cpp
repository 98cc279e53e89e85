/*
 * Checks how the NavisionHotelWebService proxy writes nested customer records and that its calls
 * cope with replies carrying no data. The fixture registers the binding, then builds a proxy on
 * the stub server. Each test queues a reply, fills a list of owned records, calls the proxy and
 * compares the recorded body with a stored request.
 */
#include "services/NavisionHotelWebService.h"

#include "ServiceFixtures.h"
#include "support/XmlCompare.h"

#include <gtest/gtest.h>

using testsupport::HttpStubServer;
using testsupport::xmlEquivalent;

namespace {

// Builds one entry as a unique_ptr, because the list owns its items; the result is moved straight
// into push_back.
std::unique_ptr<NavisionHotelWebService::CustomerListItem> listItem(const QString& no, const QString& name,
                                                                    const QString& name2)
{
    auto item = std::make_unique<NavisionHotelWebService::CustomerListItem>();
    item->No = no;
    item->Name_ = name;
    item->Name2 = name2;
    return item;
}

} // namespace

class NavisionHotelWebServiceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        NavisionHotelWebService::RegisterNavisionHotelWebService({});
        proxy = proxyOver<NavisionHotelWebService::HotelWebService_Port>(server);
    }

    HttpStubServer server;
    std::unique_ptr<NavisionHotelWebService::HotelWebService_Port> proxy;
};

TEST_F(NavisionHotelWebServiceTest, GetCustomerWritesTheDetailInItsXmlportNamespaceAndAcceptsAnEmptyBody)
{
    // The reply has no body at all, not even an envelope. The call must still return without
    // throwing, or the checks below are never reached.
    server.answer(QByteArray());
    NavisionHotelWebService::CustomerDetail detail;
    auto customer = std::make_unique<NavisionHotelWebService::Customer>();
    customer->Name_ = QStringLiteral("Deniz Turizm A.Ş.");
    customer->Address = QStringLiteral("Liman Cad. 5");
    customer->City = QStringLiteral("Antalya");
    customer->CountryCode = QStringLiteral("TR");
    customer->TaxRegistrationNo = QStringLiteral("1234567890");
    customer->EMail = QStringLiteral("info@deniz.example");
    // The detail takes over the record, so customer is null from here on.
    detail.push_back(std::move(customer));
    proxy->GetCustomer(QStringLiteral("C00010"), detail);

    const auto request = server.lastRequest();
    EXPECT_TRUE(xmlEquivalent(request.body, serviceFixture("GetCustomer.request.xml")));
    // The action joins the codeunit namespace and the operation with a colon, and is sent in
    // quotes.
    EXPECT_EQ(request.header("SOAPAction"),
              "\"urn:microsoft-dynamics-schemas/codeunit/HotelWebService:GetCustomer\"");
    EXPECT_EQ(request.header("Content-Type"), "text/xml; charset=utf-8");
}

TEST_F(NavisionHotelWebServiceTest, GetCustomerListWritesOneListItemPerEntry)
{
    server.answer(soapEnvelope(
        "<GetCustomerList_Result xmlns=\"urn:microsoft-dynamics-schemas/codeunit/HotelWebService\"/>"));
    NavisionHotelWebService::CustomerList list;
    // The first entry has an empty Name2 and the second a filled one, so the stored request covers
    // both forms.
    list.push_back(listItem(QStringLiteral("C00010"), QStringLiteral("Deniz Turizm"), QString()));
    list.push_back(
        listItem(QStringLiteral("C00020"), QStringLiteral("Dağ Otelcilik"), QStringLiteral("Şube")));
    proxy->GetCustomerList(list);
    EXPECT_TRUE(xmlEquivalent(server.lastRequest().body, serviceFixture("GetCustomerList.request.xml")));
}
