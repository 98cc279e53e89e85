/*
 * Checks what the SOAP proxy sends and what it makes of the reply, with an HTTP stub server in
 * place of the service. Each test gives the server an answer, calls an operation on the proxy, and
 * then looks at the recorded request or the returned object. The answer has to be set before the
 * call that consumes it. The helpers build new invoice lines and accounts, so the tests share no
 * data beyond one constant reply.
 */
#include "services/WsTamsoOtel.h"

#include "ServiceFixtures.h"
#include "support/XmlCompare.h"

#include <gtest/gtest.h>

using testsupport::HttpStubServer;
using testsupport::xmlEquivalent;

namespace {

// Gives a line in the owning pointer that ArrayOfInvoiceLine holds, so the result can be pushed
// straight into the array.
std::unique_ptr<WsTamsoOtel::InvoiceLine> line(WsTamsoOtel::TaxItemGroups group, double amount)
{
    auto l = std::make_unique<WsTamsoOtel::InvoiceLine>();
    l->TaxItemGroup = group;
    l->LineAmount = amount;
    return l;
}

WsTamsoOtel::BUsers account()
{
    WsTamsoOtel::BUsers users;
    users.setUsername(QStringLiteral("otel"));
    users.setPassword(QStringLiteral("gizli"));
    return users;
}

// The default namespace on the response element also covers the elements inside it, so they need
// no prefix.
const QByteArray kOk = soapEnvelope(R"(<CreateOperationResponse xmlns="http://tempuri.org/">
    <CreateOperationResult><status>true</status><Message>OK</Message></CreateOperationResult>
    </CreateOperationResponse>)");

} // namespace

class WsTamsoOtelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Runs again for each test of the fixture, so the registration has to bear being repeated
        // in one process.
        WsTamsoOtel::RegisterWsTamsoOtel({});
        proxy = proxyOver<WsTamsoOtel::SyncServiceSoap>(server);
    }

    // Declared before proxy, so that the proxy is destroyed first and the server outlives it.
    HttpStubServer server;
    std::unique_ptr<WsTamsoOtel::SyncServiceSoap> proxy;
};

TEST_F(WsTamsoOtelTest, CreateOperationSendsTheInvoiceWithItsLinesAndReadsTheResponse)
{
    server.answer(kOk);
    WsTamsoOtel::ServiceRequest request;
    request.setinvoiceId(QStringLiteral("FTR2024000001"));
    request.invoiceType = WsTamsoOtel::invoiceTypes::Satis;
    request.EmplType = WsTamsoOtel::EmplTypes::Kisi;
    request.setName_(QStringLiteral("Selin Yıldız"));
    request.setCity(QStringLiteral("Antalya"));
    // One date carries no offset and the other +03:00, so the stored request covers both ways of
    // writing a time.
    request.ShippingDateRequested = std::make_unique<soap::XsDateTime>(QStringLiteral("2024-03-01T12:00:00"));
    request.invoiceDate = std::make_unique<soap::XsDateTime>(QStringLiteral("2024-03-01T12:00:00+03:00"));
    request.Payment = WsTamsoOtel::PaymentTypes::Nakit;
    request.CashApprovaAmount = 1180.5;
    WsTamsoOtel::ArrayOfInvoiceLine lines;
    // The line amounts 1080 and 100.5 add up to the 1180.5 of CashApprovaAmount.
    lines.push_back(line(WsTamsoOtel::TaxItemGroups::Kdv8Konaklama, 1080));
    lines.push_back(line(WsTamsoOtel::TaxItemGroups::Kdv18Restoran, 100.5));
    // The array holds unique_ptr elements and cannot be copied, so it is moved into the request.
    request.setinvoiceLine(std::move(lines));
    const WsTamsoOtel::BUsers users = account();
    const auto response = proxy->CreateOperation(&request, &users);

    EXPECT_TRUE(xmlEquivalent(server.lastRequest().body, serviceFixture("CreateOperation.request.xml")));
    // The quotation marks belong to the header value: SOAP 1.1 sends the action as a quoted
    // string.
    EXPECT_EQ(server.lastRequest().header("SOAPAction"), "\"http://tempuri.org/CreateOperation\"");
    // Stops the test on a null response, which the checks below would dereference.
    ASSERT_TRUE(response);
    EXPECT_TRUE(response->status);
    EXPECT_TRUE(response->Message__Specified());
    EXPECT_EQ(response->Message_(), QStringLiteral("OK"));
}

TEST_F(WsTamsoOtelTest, TheLineArrayIsWrittenOnlyWhenSet)
{
    struct Case
    {
        const char* name;
        // With 0 the setter is called with an empty array; with -1 it is not called at all, which
        // must give different XML.
        int lines; // -1: never set
        const char* expected;
    };
    const Case cases[] = {
        {"never set", -1, ""},
        {"set empty", 0, "<invoiceLine/>"},
        {"two lines", 2,
         "<invoiceLine><InvoiceLine><TaxItemGroup>Bos</TaxItemGroup><LineAmount>1</LineAmount></InvoiceLine>"
         "<InvoiceLine><TaxItemGroup>Bos</TaxItemGroup><LineAmount>1</LineAmount></InvoiceLine></"
         "invoiceLine>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer(kOk);
        WsTamsoOtel::ServiceRequest request;
        if (c.lines >= 0) {
            WsTamsoOtel::ArrayOfInvoiceLine lines;
            for (int i = 0; i < c.lines; ++i)
                lines.push_back(line(WsTamsoOtel::TaxItemGroups::Bos, 1));
            request.setinvoiceLine(std::move(lines));
        }
        proxy->CreateOperation(&request, nullptr);
        // Enums and amounts are expected even though the test sets none of them, as Bos and 0.
        // Texts and dates left unset have no element, and neither has the account passed as null.
        const QByteArray req =
            "<req><invoiceType>Bos</invoiceType><EmplType>Bos</EmplType><Payment>Bos</Payment>"
            "<CashApprovaAmount>0</CashApprovaAmount><CreditCardApprovalAmount>0</CreditCardApprovalAmount>" +
            QByteArray(c.expected) + "</req>";
        EXPECT_TRUE(xmlEquivalent(
            server.lastRequest().body,
            soapEnvelope("<CreateOperation xmlns=\"http://tempuri.org/\">" + req + "</CreateOperation>")));
    }
}

TEST_F(WsTamsoOtelTest, AResponseWithoutMessageLeavesItUnspecifiedAndStatusIsRead)
{
    server.answer(soapEnvelope(R"(<CancelInvoiceResponse xmlns="http://tempuri.org/">
        <CancelInvoiceResult><status>false</status></CancelInvoiceResult></CancelInvoiceResponse>)"));
    const WsTamsoOtel::BUsers users = account();
    const auto response = proxy->CancelInvoice(QStringLiteral("FTR2024000001"), &users);
    ASSERT_TRUE(response);
    // A false status is still a valid answer: the object is returned, and the caller has to read
    // the field.
    EXPECT_FALSE(response->status);
    EXPECT_FALSE(response->Message__Specified());
    EXPECT_TRUE(response->Message_().isEmpty());
    EXPECT_EQ(server.lastRequest().header("SOAPAction"), "\"http://tempuri.org/CancelInvoice\"");

    server.answer(soapEnvelope("<CreateOperationTestDataResponse xmlns=\"http://tempuri.org/\"/>"));
    // The response element has no result inside it, which must come back as a null pointer and not
    // as an object with default values.
    EXPECT_EQ(proxy->CreateOperationTestData(), nullptr); // optional result left out
}
