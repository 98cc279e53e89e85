/*
 * Exercises the connector proxy against a stubbed server, covering a SOAP header that travels
 * beside the call, procedures without a result, arrays returned by value and optional results that
 * may be missing. Requests are compared as XML with fixtures or inline envelopes, and answers are
 * checked through the objects the proxy returns. Headers are not call arguments: they are attached
 * to and read from the proxy's rio() object, so they must be added before the call and inspected
 * after it. The contract test registers the unit afresh and checks the metadata directly.
 */
#include "einvoice/WSDLKocSistem.h"

#include "ContractTestSupport.h"
#include "support/XmlCompare.h"

#include <gtest/gtest.h>

using einvoicetest::envelope;
using testsupport::xmlEquivalent;

namespace {

const QString Unit = QStringLiteral("WSDLKocSistem");

QByteArray fixture(const char* name)
{
    return einvoicetest::fixture(Unit, QString::fromUtf8(name));
}

// With the default empty result this yields a bare Response element, which serves both a procedure
// that returns nothing and a function whose optional result is left out.
QByteArray answer(const char* operation, const QByteArray& result = {})
{
    const QByteArray op(operation);
    return envelope("<" + op + "Response xmlns=\"http://revenue.invalid/vedop3/eFatura\">" + result + "</" +
                    op + "Response>");
}

} // namespace

class WSDLKocSistemTest : public testing::Test
{
protected:
    // Has to come before the reference below, which is bound to this object's proxy during
    // construction.
    einvoicetest::StubbedProxy<WSDLKocSistem::ConnectorSoap> stub{Unit,
                                                                  &WSDLKocSistem::RegisterWSDLKocSistem};
    WSDLKocSistem::ConnectorSoap& koc = *stub.proxy;
};

TEST_F(WSDLKocSistemTest, SendDocumentCarriesTheCredentialsHeaderAndReadsTheOneAnswered)
{
    stub.server.answer(fixture("sendDocument.response.xml"));
    WSDLKocSistem::UserCredentials credentials;
    credentials.setUserName(QStringLiteral("otel.kullanici"));
    credentials.setPassword(QStringLiteral("Gizli.Sifre1"));
    // The header is passed by address and the object stays in scope until the end of the test, so
    // it outlives the call that sends it.
    koc.rio().addOutgoingHeader(&credentials);
    WSDLKocSistem::documentType document;
    document.setfileName(QStringLiteral("FTR2024000000001.zip"));
    auto data = std::make_unique<WSDLKocSistem::base64Binary>();
    // The length is stated because the content is binary. Bytes 03 and 04 are not legal characters
    // in XML 1.0, so the data has to travel encoded; in base64 these four bytes read UEsDBA==.
    data->Text = QByteArray("PK\x03\x04", 4);
    data->setcontentType(QStringLiteral("application/zip"));
    // Ownership moves into the document and leaves the local pointer null, so the content type
    // must be set before this point.
    document.setbinaryData(std::move(data));
    document.sethash(QStringLiteral("5d41402abc4b2a76b9719d911017c592"));

    const auto result = koc.sendDocument(&document);
    EXPECT_EQ(stub.lastAction(), "\"http://revenue.invalid/vedop3/eFatura/sendDocument\"");
    EXPECT_TRUE(xmlEquivalent(stub.server.lastRequest().body, fixture("sendDocument.request.xml")));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->msg(), QStringLiteral("Belge alındı"));

    // Stops the test before element 0 is read if the answer's header was not collected, and also
    // rejects a duplicate.
    ASSERT_EQ(koc.rio().incomingHeaders().size(), 1u);
    // Incoming headers are held through a base type; the cast yields null if the header was read
    // as some other type, which the next check catches.
    const auto* answered =
        dynamic_cast<const WSDLKocSistem::UserCredentials*>(koc.rio().incomingHeaders()[0].get());
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->UserName(), QStringLiteral("otel.kullanici"));
    // The answered header carries a user name but no password, and the flag must report that
    // absence.
    EXPECT_FALSE(answered->Password_Specified());
    // The password must be missing from the monitored text while the user name is still there,
    // which shows that the secret alone is withheld rather than the whole header.
    EXPECT_FALSE(stub.monitored[0].contains(QStringLiteral("Gizli.Sifre1")))
        << stub.monitored[0].toStdString();
    EXPECT_TRUE(stub.monitored[0].contains(QStringLiteral("otel.kullanici")));
}

TEST_F(WSDLKocSistemTest, AcceptanceStatusIsAProcedureSentWithoutAHeader)
{
    // A procedure has no result element, so an empty Response is a complete answer.
    stub.server.answer(answer("setAcceptanceStatusByUUID"));
    koc.setAcceptanceStatusByUUID(QStringLiteral("f47ac10b-58cc-4372-a567-0e02b2c3d479"),
                                  WSDLKocSistem::INVOICE_ACCEPTANCE_STATUS::KABUL);
    EXPECT_EQ(stub.lastAction(), "\"http://revenue.invalid/vedop3/eFatura/setAcceptanceStatusByUUID\"");
    // No header attached: the envelope has no Header element at all.
    EXPECT_TRUE(
        xmlEquivalent(stub.server.lastRequest().body,
                      envelope("<setAcceptanceStatusByUUID xmlns=\"http://revenue.invalid/vedop3/eFatura\">"
                               "<uuid>f47ac10b-58cc-4372-a567-0e02b2c3d479</uuid>"
                               "<acceptanceStatus>KABUL</acceptanceStatus></setAcceptanceStatusByUUID>")));
    // The answer had no header either, so the collection must be empty after the call.
    EXPECT_TRUE(koc.rio().incomingHeaders().empty());
}

TEST_F(WSDLKocSistemTest, TaxPayerQuerySendsTwoTaxNumbers)
{
    stub.server.answer(fixture("TaxPayerQuery.response.xml"));
    const auto numbers = einvoicetest::texts<WSDLKocSistem::ArrayOfString>(
        {QStringLiteral("1234567890"), QStringLiteral("9876543210")});
    // The array comes back by value, so there is no null pointer to test; the size check is what
    // guards the indexing below.
    const WSDLKocSistem::ArrayOfRevenueAdministrationUser users =
        koc.TaxPayerQuery(numbers, QStringLiteral("2024-01-01"));
    EXPECT_TRUE(xmlEquivalent(stub.server.lastRequest().body, fixture("TaxPayerQuery.request.xml")));
    ASSERT_EQ(users.size(), 2u);
    // The two users cover both states of the optional members: the first has DB_Gateway but no
    // UpdatedDate, the second the reverse.
    EXPECT_TRUE(users[0]->DB_Gateway());
    EXPECT_EQ(users[0]->Type_(), QStringLiteral("Ozel"));
    EXPECT_EQ(users[0]->Title(), QStringLiteral("Örnek Otel A.Ş."));
    EXPECT_TRUE(users[0]->IsActive);
    EXPECT_FALSE(users[0]->UpdatedDate);
    EXPECT_FALSE(users[1]->DB_Gateway_Specified());
    EXPECT_TRUE(users[1]->IsDeleted);
    // The date is compared as text, which also pins down that no time zone conversion shifts the
    // late-evening hour into the next day.
    EXPECT_EQ(users[1]->UpdatedDate->text(), QStringLiteral("2023-12-31T23:00:00"));
}

TEST_F(WSDLKocSistemTest, GetUserListReadsTheUserListWrapper)
{
    stub.server.answer(fixture("getUserList.response.xml"));
    const auto list = koc.getUserList();
    EXPECT_TRUE(xmlEquivalent(stub.server.lastRequest().body,
                              envelope("<getUserList xmlns=\"http://revenue.invalid/vedop3/eFatura\"/>")));
    ASSERT_TRUE(list);
    // Here the users sit inside a wrapper object that may be null, unlike the plain array of
    // TaxPayerQuery, hence the pointer check before the size check.
    ASSERT_EQ(list->userList().size(), 2u);
    EXPECT_EQ(list->userList()[0]->Type_(), QStringLiteral("Ozel"));
    EXPECT_EQ(list->userList()[0]->RegisterTime(), QStringLiteral("2020-05-01T09:00:00"));
    EXPECT_EQ(list->userList()[1]->Identifier(), QStringLiteral("1111111111"));
    EXPECT_FALSE(list->userList()[1]->Alias_Specified());
}

TEST_F(WSDLKocSistemTest, AMissingOptionalResultGivesNoObject)
{
    // The Response element arrives without any result element inside, and the proxy must turn that
    // into a null pointer rather than an error.
    stub.server.answer(answer("getDocumentByUUID"));
    EXPECT_FALSE(koc.getDocumentByUUID(QStringLiteral("x")));
}

TEST_F(WSDLKocSistemTest, BadAnswersAreRefused)
{
    // The lambda lets the helper trigger the call itself once it controls what the server answers.
    einvoicetest::expectBadAnswersRefused(
        stub.server, [&] { koc.getDocument(); }, "");
}

TEST(WSDLKocSistemContract, RegistrationFollowsTheContract)
{
    // Clears any registration left by earlier tests in this process, so the metadata below comes
    // from the call that follows.
    soap::Bindings::instance().remove(Unit);
    WSDLKocSistem::RegisterWSDLKocSistem({});
    const soap::Binding& binding = soap::Bindings::instance().get(Unit);
    EXPECT_EQ(
        einvoicetest::operationNames(WSDLKocSistem::ConnectorSoap::soapInterface()),
        QStringList({"getDocumentByUUID", "setAcceptanceStatusByUUID",
                     "setAcceptanceStatusAndDescriptionByUUID", "TestServiceChange", "getDocument",
                     "setDocumentResponse", "sendDocument", "getApplicationResponse", "getDocumentStatus",
                     "getUserList", "TaxPayerQuery", "GetApplicationResponseStatus"}));
    const soap::InterfaceRegistration* iface =
        binding.interfaces().find(WSDLKocSistem::ConnectorSoap::soapInterface());
    ASSERT_TRUE(iface);
    EXPECT_EQ(iface->ns, QStringLiteral("http://revenue.invalid/vedop3/eFatura"));
    ASSERT_EQ(iface->headers.size(), 1u);
    const soap::HeaderRegistration& header = iface->headers[0];
    EXPECT_EQ(header.type, &WSDLKocSistem::UserCredentials::soapType());
    EXPECT_EQ(header.xmlName, QStringLiteral("UserCredentials"));
    // Not being required is what allows the acceptance status call above to go out without
    // credentials.
    EXPECT_FALSE(header.required);
    EXPECT_EQ(header.use, soap::HeaderRegistration::Use::All);
    // Counts the operations that have method info and an optional return value. Ten of the twelve
    // names listed above must qualify, so adding an operation may mean updating both the list and
    // this number.
    int functions = 0;
    for (const soap::OperationRegistration& op : iface->operations)
        if (op.hasMethodInfo && (op.returnFlags & soap::Optional)) ++functions;
    EXPECT_EQ(functions, 10);
    // The item name is the element written around each array entry, so each tax number goes out in
    // its own "string" element.
    EXPECT_EQ(iface->operation(QStringLiteral("TaxPayerQuery"))->params[0].itemName,
              QStringLiteral("string"));
    EXPECT_EQ(iface->operation(QStringLiteral("TaxPayerQuery"))->result.itemName,
              QStringLiteral("RevenueAdministrationUser"));
    // This type belongs to the xmlmime namespace, not to the service's own, and must be registered
    // that way.
    EXPECT_EQ(binding.types().find(WSDLKocSistem::base64Binary::soapType())->ns,
              QStringLiteral("http://www.w3.org/2005/05/xmlmime"));
}
