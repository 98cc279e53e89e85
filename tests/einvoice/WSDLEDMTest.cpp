/*
 * Checks the EFaturaEDMPort proxy and its message classes against fixture files. The helpers at
 * the top build request parts that several tests share, and StubbedProxy supplies the stub server,
 * the proxy and the monitored texts. The fixture tests send a request and compare its body, its
 * action and the parsed answer. The two contract tests at the end need no server: one writes
 * single objects straight to XML, the other inspects the registered operations, options and names.
 */
#include "einvoice/WSDLEDM.h"

#include "ContractTestSupport.h"
#include "platform/soap/message/Document.h"
#include "support/XmlCompare.h"

#include <gtest/gtest.h>

using einvoicetest::envelope;
using testsupport::xmlEquivalent;

namespace {

const QString Unit = QStringLiteral("WSDLEDM");

QByteArray fixture(const char* name)
{
    return einvoicetest::fixture(Unit, QString::fromUtf8(name));
}

std::unique_ptr<WSDLEDM::REQUEST_HEADERType> sessionHeader()
{
    // The same session id is expected from the login answer and searched for in the monitor test,
    // so a change here has to be made there as well.
    auto header = std::make_unique<WSDLEDM::REQUEST_HEADERType>();
    header->setSESSION_ID(QStringLiteral("S-7f3a-11"));
    return header;
}

std::unique_ptr<WSDLEDM::INVOICE> invoice(qint64 trxId)
{
    // TRXID is a plain member that is assigned directly and written even when it is 0. Members
    // with a setter are written only after that setter has been called.
    auto inv = std::make_unique<WSDLEDM::INVOICE>();
    inv->TRXID = trxId;
    return inv;
}

std::unique_ptr<WSDLEDM::base64Binary> content(const char* contentType)
{
    auto c = std::make_unique<WSDLEDM::base64Binary>();
    // Raw bytes go in here and the writer does the encoding: <Invoice/> comes out as
    // PEludm9pY2UvPg== in the INVOICE_STATUS case below.
    c->Text = QByteArray("<Invoice/>");
    // A null pointer leaves the attribute unset, which differs from passing an empty string.
    if (contentType) c->setcontentType(QString::fromUtf8(contentType));
    return c;
}

std::unique_ptr<WSDLEDM::HEADER> invoiceHeader()
{
    auto h = std::make_unique<WSDLEDM::HEADER>();
    h->setSENDER(QStringLiteral("1234567890"));
    h->setRECEIVER(QStringLiteral("9876543210"));
    h->setISSUE_DATE(std::make_unique<soap::XsDate>(QStringLiteral("2024-03-15")));
    auto amount = std::make_unique<WSDLEDM::AmountType>();
    // The amount is built from text, so no floating-point rounding comes in between.
    amount->Text = std::make_unique<soap::XsDecimal>(QStringLiteral("1180.00"));
    amount->currencyID = WSDLEDM::CurrencyCodeContentType::TRY_;
    h->setPAYABLE_AMOUNT(std::move(amount));
    h->setTO_(QStringLiteral("urn:mail:defaultpk@firma.com.tr"));
    h->setPROFILEID(QStringLiteral("TICARIFATURA"));
    return h;
}

std::unique_ptr<WSDLEDM::LoginRequest> login()
{
    // The monitor test looks for both of these texts, expecting the user name to remain and the
    // password to be gone. The literals there must follow any change made here.
    auto request = std::make_unique<WSDLEDM::LoginRequest>();
    request->setUSER_NAME(QStringLiteral("otel.kullanici"));
    request->setPASSWORD(QStringLiteral("Gizli.Sifre1"));
    return request;
}

} // namespace

class WSDLEDMTest : public testing::Test
{
protected:
    einvoicetest::StubbedProxy<WSDLEDM::EFaturaEDMPort> stub{Unit, &WSDLEDM::RegisterWSDLEDM};
    // Bound to the proxy inside stub, so stub has to be declared first and its proxy must not be
    // replaced during a test.
    WSDLEDM::EFaturaEDMPort& edm = *stub.proxy;
};

TEST_F(WSDLEDMTest, LoginWithoutHeaderSendsOnlyTheCredentials)
{
    stub.server.answer(fixture("Login.response.xml"));
    // The temporary request lives until the end of this full expression, so the raw pointer is
    // valid for the whole call and the request is freed afterwards.
    const auto response = edm.Login(login().get());

    // The expected text includes the quotes of the HTTP header, and the action is the operation
    // name with Request added.
    EXPECT_EQ(stub.lastAction(), "\"LoginRequest\"");
    EXPECT_TRUE(xmlEquivalent(stub.server.lastRequest().body, fixture("Login.request.xml")));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->SESSION_ID(), QStringLiteral("S-7f3a-11"));
    ASSERT_TRUE(response->REQUEST_RETURN());
    EXPECT_EQ(response->REQUEST_RETURN()->INTL_TXN_ID, 9001);
    // Compares the two warnings as a list, so their order matters along with their text.
    EXPECT_EQ(response->REQUEST_RETURN()->WARNINGS(),
              einvoicetest::texts<WSDLEDM::Array_Of_string>(
                  {QStringLiteral("parola 10 gün sonra dolacak"), QStringLiteral("ikinci uyarı")}));
}

TEST_F(WSDLEDMTest, LoginWithHeaderWritesTheHeaderFirst)
{
    stub.server.answer(fixture("Login.response.xml"));
    auto request = login();
    auto header = std::make_unique<WSDLEDM::REQUEST_HEADERType>();
    header->setSESSION_ID(QStringLiteral("S-0000"));
    header->setCLIENT_TXN_ID(QStringLiteral("TXN-42"));
    header->setINTL_TXN_ID(7);
    auto change = std::make_unique<WSDLEDM::CHANGE_INFOType>();
    change->CDATE = std::make_unique<soap::XsDate>(QStringLiteral("2024-03-15"));
    change->CUSER_ID = 12;
    // CHANGE_INFO is an object of its own with plain members, so it is filled completely before
    // ownership passes to the header.
    header->setCHANGE_INFO(std::move(change));
    header->setAPPLICATION_NAME(QStringLiteral("Korvana"));
    WSDLEDM::Array_Of_ATTRIBUTESTYPE attributes;
    for (const char* name : {"kanal", "sube"}) {
        // The list owns its entries, so a new one is added first and then filled through back().
        attributes.push_back(std::make_unique<WSDLEDM::ATTRIBUTESTYPE>());
        attributes.back()->setNAME_(QString::fromUtf8(name));
    }
    header->setATTRIBUTES(std::move(attributes));
    // The finished header moves into the request. From here on the local pointer is null and the
    // header can only be reached through the request.
    request->setREQUEST_HEADER(std::move(header));
    edm.Login(request.get());
    EXPECT_TRUE(xmlEquivalent(stub.server.lastRequest().body, fixture("LoginWithHeader.request.xml")));
}

TEST_F(WSDLEDMTest, SendInvoiceWritesThreeInvoicesInlineAfterTheParties)
{
    stub.server.answer(fixture("SendInvoice.response.xml"));
    WSDLEDM::SendInvoiceRequest request;
    request.setREQUEST_HEADER(sessionHeader());
    auto sender = std::make_unique<WSDLEDM::SENDER>();
    sender->setvkn(QStringLiteral("1234567890"));
    sender->setalias(QStringLiteral("urn:mail:defaultgb@otel.com.tr"));
    request.setSENDER(std::move(sender));
    auto receiver = std::make_unique<WSDLEDM::RECEIVER>();
    receiver->setvkn(QStringLiteral("9876543210"));
    receiver->setalias(QStringLiteral("urn:mail:defaultpk@firma.com.tr"));
    request.setRECEIVER(std::move(receiver));
    // Three invoices with less and less content: a full one, one whose content has no content
    // type, and one with nothing but its number. back() means the latest entry, so each is
    // completed before the next is added.
    WSDLEDM::ArrayOfINVOICE invoices;
    invoices.push_back(invoice(1));
    invoices.back()->setUUID(QStringLiteral("f47ac10b-58cc-4372-a567-0e02b2c3d479"));
    invoices.back()->setID(QStringLiteral("EDM2024000000001"));
    invoices.back()->setHEADER(invoiceHeader());
    invoices.back()->setCONTENT(content("application/xml"));
    invoices.push_back(invoice(2));
    invoices.back()->setCONTENT(content(nullptr));
    // An entry with TRXID 0 and no other member is still an entry of the list and must not be left
    // out.
    invoices.push_back(invoice(0));
    request.setINVOICE(std::move(invoices));

    const auto response = edm.SendInvoice(&request);
    EXPECT_EQ(stub.lastAction(), "\"SendInvoiceRequest\"");
    EXPECT_TRUE(xmlEquivalent(stub.server.lastRequest().body, fixture("SendInvoice.request.xml")));
    ASSERT_TRUE(response);
    // The stub's answer is fixed, so one invoice comes back although three were sent. The count
    // tests the reading, not the request.
    ASSERT_EQ(response->INVOICE().size(), 1u);
    EXPECT_EQ(response->INVOICE()[0]->TRXID, 1);
    EXPECT_EQ(response->INVOICE()[0]->ID(), QStringLiteral("EDM2024000000001"));
}

TEST_F(WSDLEDMTest, SendInvoiceWithoutInvoicesWritesNoInvoiceElement)
{
    stub.server.answer(fixture("SendInvoice.response.xml"));
    WSDLEDM::SendInvoiceRequest request;
    // The list is set but empty. That must leave no trace in the request: the expected body is the
    // bare request element, without an empty INVOICE inside it.
    request.setINVOICE({});
    edm.SendInvoice(&request);
    EXPECT_TRUE(xmlEquivalent(stub.server.lastRequest().body,
                              envelope("<SendInvoiceRequest xmlns=\"http://tempuri.org/\"/>")));
}

TEST_F(WSDLEDMTest, GetInvoiceWritesTheRequiredContentTypeAndReadsTheInvoiceArray)
{
    stub.server.answer(fixture("GetInvoice.response.xml"));
    // The content type is not set anywhere in this test, so whatever the request contains for it
    // comes from the class itself.
    WSDLEDM::GetInvoiceRequest request;
    request.setREQUEST_HEADER(sessionHeader());
    auto key = std::make_unique<WSDLEDM::INVOICE_SEARCH_KEY>();
    key->setLIMIT(2);
    key->setSTART_DATE(std::make_unique<soap::XsDate>(QStringLiteral("2024-03-01")));
    key->setREAD_INCLUDED(true);
    key->setDIRECTION(QStringLiteral("IN"));
    request.setINVOICE_SEARCH_KEY(std::move(key));

    // The response is the list of invoices itself, with no enclosing object to test for null
    // first.
    const WSDLEDM::GetInvoiceResponse invoices = edm.GetInvoice(&request);
    EXPECT_EQ(stub.lastAction(), "\"GetInvoiceRequest\"");
    EXPECT_TRUE(xmlEquivalent(stub.server.lastRequest().body, fixture("GetInvoice.request.xml")));
    ASSERT_EQ(invoices.size(), 2u);
    const WSDLEDM::INVOICE& first = *invoices[0];
    EXPECT_EQ(first.TRXID, 501);
    // Nested objects are held by pointer, so each level is asserted before it is read. The test
    // stops here instead of reading through null.
    ASSERT_TRUE(first.HEADER());
    EXPECT_EQ(first.HEADER()->TO_(), QStringLiteral("urn:mail:defaultpk@otel.com.tr"));
    EXPECT_EQ(first.HEADER()->GIB_STATUS_CODE(), 1300);
    EXPECT_TRUE(first.HEADER()->INTERNETSALES);
    ASSERT_TRUE(first.HEADER()->PAYABLE_AMOUNT());
    // The decimal is compared as text: 250.5 must come back without an added zero.
    EXPECT_EQ(first.HEADER()->PAYABLE_AMOUNT()->Text->text(), QStringLiteral("250.5"));
    EXPECT_EQ(first.HEADER()->PAYABLE_AMOUNT()->currencyID, WSDLEDM::CurrencyCodeContentType::EUR);
    ASSERT_TRUE(first.CONTENT());
    EXPECT_EQ(first.CONTENT()->Text, QByteArray("<Invoice/>"));
    // The second invoice has no HEADER, and its flag must say so without being affected by the
    // first one.
    EXPECT_FALSE(invoices[1]->HEADER_Specified());
}

TEST_F(WSDLEDMTest, SameNamedElementsAreReadAsTheDeclaredClasses)
{
    stub.server.answer(fixture("GetEnvelope.response.xml"));
    WSDLEDM::GetEnvelopeRequest request;
    const WSDLEDM::GetEnvelopeResponse envelopes = edm.GetEnvelope(&request);
    ASSERT_EQ(envelopes.size(), 1u);
    const WSDLEDM::HEADER2* header = envelopes[0]->HEADER().get();
    ASSERT_TRUE(header);
    // Compares the description of the object's actual class by address. Another class with a
    // similar HEADER shape would not pass, even if its members could be read.
    EXPECT_EQ(&header->soapTypeInfo(), &WSDLEDM::HEADER2::soapType());
    EXPECT_EQ(header->DATE()->text(), QStringLiteral("2024-03-16"));
    EXPECT_EQ(header->TYPE_(), QStringLiteral("SENDERENVELOPE"));
    EXPECT_EQ(header->TO_(), QStringLiteral("urn:mail:defaultpk@otel.com.tr"));

    // An empty response element is a valid answer here: the call below must still return a result
    // that tests true.
    stub.server.answer(envelope("<MarkEnvelopeResponse xmlns=\"http://tempuri.org/\"/>"));
    WSDLEDM::MarkEnvelopeRequest mark;
    // The numbered C++ classes stand for elements without the number, so MARK2 and ENVELOPE3
    // belong to this request and cannot be swapped for their namesakes.
    auto marks = std::make_unique<WSDLEDM::MARK2>();
    marks->setvalue(QStringLiteral("READ"));
    WSDLEDM::Array_Of_ENVELOPE2 list;
    for (const char* id : {"e1d2c3b4-0000-4000-8000-000000000001", "e1d2c3b4-0000-4000-8000-000000000002"}) {
        list.push_back(std::make_unique<WSDLEDM::ENVELOPE3>());
        list.back()->setINSTANCEIDENTIFIER(QString::fromUtf8(id));
    }
    marks->setENVELOPE(std::move(list));
    mark.setMARK(std::move(marks));
    EXPECT_TRUE(edm.MarkEnvelope(&mark));
    EXPECT_EQ(stub.lastAction(), "\"MarkEnvelopeRequest\"");
    EXPECT_TRUE(xmlEquivalent(stub.server.lastRequest().body, fixture("MarkEnvelope.request.xml")));
}

TEST_F(WSDLEDMTest, ARequestFaultIsRaisedWithItsDetail)
{
    // The fault arrives with status 500 and must still be read as a typed fault, not reported as a
    // transport error.
    stub.server.answer(fixture("RequestFault.response.xml"), 500);
    WSDLEDM::LogoutRequest request;
    request.setREQUEST_HEADER(sessionHeader());
    try {
        edm.Logout(&request);
        FAIL() << "the fault was not raised";
    } catch (const WSDLEDM::RequestFault& fault) {
        EXPECT_EQ(fault.faultString(), QStringLiteral("Oturum geçersiz"));
        // Codes and numbers are plain members of the exception, while the texts are read through
        // getters, as in the message classes.
        EXPECT_EQ(fault.ERROR_CODE, 2005);
        EXPECT_EQ(fault.INTL_TXN_ID, 9003);
        EXPECT_EQ(fault.CLIENT_TXN_ID(), QStringLiteral("TXN-44"));
        EXPECT_EQ(fault.ERROR_SHORT_DES(), QStringLiteral("SESSION_EXPIRED"));
        EXPECT_EQ(fault.ERROR_LONG_DES(), QStringLiteral("Oturum süresi doldu"));
        // The flags are kept for a fault too: the index was given in the detail and the stack
        // trace was not.
        EXPECT_TRUE(fault.ERROR_ELEMENT_INDEX_Specified());
        EXPECT_FALSE(fault.STACKTRACE_Specified());
    }
}

TEST_F(WSDLEDMTest, TheMonitorHidesPasswordAndSessions)
{
    stub.server.answer(fixture("Login.response.xml"));
    auto request = login();
    // With the session header added, one request holds both the password and a session id, and the
    // answer brings the session id back.
    request->setREQUEST_HEADER(sessionHeader());
    edm.Login(request.get());
    stub.server.answer(
        envelope("<GetSessionInfoResponse xmlns=\"http://tempuri.org/\"><ISVALID>true</ISVALID>"
                 "<EXISTFROM xsi:nil=\"true\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"/>"
                 "</GetSessionInfoResponse>"));
    WSDLEDM::GetSessionInfoRequest info;
    // This member is spelled SESION_ID, unlike SESSION_ID in the header, so the masking has to
    // cover both names.
    info.setSESION_ID(QStringLiteral("S-7f3a-11"));
    const auto answer = edm.GetSessionInfo(&info);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->ISVALID);
    EXPECT_FALSE(answer->EXISTFROM);

    // Two calls give two texts each, a request and an answer. The exact count makes sure the loop
    // below really has all four to look at.
    ASSERT_EQ(stub.monitored.size(), 4);
    for (const QString& text : stub.monitored) {
        EXPECT_FALSE(text.contains(QStringLiteral("Gizli.Sifre1"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("S-7f3a-11"))) << text.toStdString();
    }
    // The user name stays readable, which shows that the secrets were removed and not the whole
    // message.
    EXPECT_TRUE(stub.monitored[0].contains(QStringLiteral("otel.kullanici")));
}

TEST_F(WSDLEDMTest, BadAnswersAreRefused)
{
    WSDLEDM::LogoutRequest request;
    // The lambda only makes the call and leaves the judgement to the helper. The last argument is
    // well-formed XML with the response element of another operation, which Logout must not take
    // as its own.
    einvoicetest::expectBadAnswersRefused(
        stub.server, [&] { edm.Logout(&request); }, "<LoginResponse xmlns=\"http://tempuri.org/\"/>");
}

TEST(WSDLEDMContract, EdgeCasesOfTheMessages)
{
    WSDLEDM::RegisterWSDLEDM({});
    // The lambdas below capture this reference and run only in the loop at the end, so the binding
    // must stay registered until then.
    const soap::Binding& binding = soap::Bindings::instance().get(Unit);
    struct Case
    {
        const char* name;
        std::function<QByteArray()> write;
        QByteArray expected;
    } cases[] = {
        {"a fresh invoice writes its required TRXID only",
         [&] {
             return soap::writeDocument(binding, *invoice(0), QStringLiteral("urn:t"),
                                        QStringLiteral("INVOICE"));
         },
         "<INVOICE xmlns=\"urn:t\" TRXID=\"0\"/>"},
        {"INVOICE_STATUS writes the members of INVOICE first",
         [&] {
             // INVOICE_STATUS extends INVOICE. TRXID and ID become attributes, then the inherited
             // CONTENT comes before STATUS and GIB_STATUS_CODE. The children carry an empty xmlns
             // because they belong to no namespace, although their parent does.
             WSDLEDM::INVOICE_STATUS status;
             status.TRXID = 3;
             status.setID(QStringLiteral("A1"));
             status.setCONTENT(content(nullptr));
             status.setSTATUS(QStringLiteral("SUCCEED"));
             status.setGIB_STATUS_CODE(1300);
             return soap::writeDocument(binding, status, QStringLiteral("urn:t"),
                                        QStringLiteral("INVOICE_STATUS"));
         },
         "<INVOICE_STATUS xmlns=\"urn:t\" TRXID=\"3\" ID=\"A1\"><CONTENT "
         "xmlns=\"\">PEludm9pY2UvPg==</CONTENT>"
         "<STATUS xmlns=\"\">SUCCEED</STATUS><GIB_STATUS_CODE "
         "xmlns=\"\">1300</GIB_STATUS_CODE></INVOICE_STATUS>"},
        {"the email request writes its content type XML when unset",
         [&] {
             // Nothing is set on this request, yet the element appears with the value XML: a
             // required member is written with its default instead of being left out.
             WSDLEDM::EmailInvoiceRequest request;
             return soap::writeDocument(binding, request, QStringLiteral("http://tempuri.org/"),
                                        QStringLiteral("EmailInvoiceRequest"));
         },
         "<EmailInvoiceRequest xmlns=\"http://tempuri.org/\"><INVOICE_CONTENT_TYPE "
         "xmlns=\"\">XML</INVOICE_CONTENT_TYPE>"
         "</EmailInvoiceRequest>"},
        {"the user list request writes TYPE from the enumeration TYPE_",
         [&] {
             WSDLEDM::GetUserListBinaryRequest request;
             // The underscore belongs to the C++ name only; the element is TYPE and its text is
             // the enumerator's name.
             request.setTYPE_(WSDLEDM::TYPE_::XML);
             return soap::writeDocument(binding, request, QStringLiteral("http://tempuri.org/"),
                                        QStringLiteral("GetUserListBinaryRequest"));
         },
         "<GetUserListBinaryRequest xmlns=\"http://tempuri.org/\"><TYPE xmlns=\"\">XML</TYPE>"
         "</GetUserListBinaryRequest>"},
        {"GIBUSER writes TYPE_ and UNIT_ as TYPE and UNIT",
         [&] {
             WSDLEDM::GIBUSER user;
             user.setTYPE_(QStringLiteral("Ozel"));
             user.setUNIT_(QStringLiteral("GB"));
             return soap::writeDocument(binding, user, QStringLiteral("urn:t"), QStringLiteral("GIBUSER"));
         },
         "<GIBUSER xmlns=\"urn:t\"><TYPE xmlns=\"\">Ozel</TYPE><UNIT xmlns=\"\">GB</UNIT></GIBUSER>"},
    };
    // Uses an expectation and prints the case name, so a failing case does not hide the ones after
    // it.
    for (const Case& c : cases)
        EXPECT_TRUE(xmlEquivalent(c.write(), c.expected)) << c.name;
}

TEST(WSDLEDMContract, RegistrationFollowsTheContract)
{
    // Clears what earlier tests registered, so the checks below see the result of this one
    // registration.
    soap::Bindings::instance().remove(Unit);
    WSDLEDM::RegisterWSDLEDM({});
    const soap::Binding& binding = soap::Bindings::instance().get(Unit);
    EXPECT_EQ(einvoicetest::operationNames(WSDLEDM::EFaturaEDMPort::soapInterface()),
              QStringList({"Login",
                           "Logout",
                           "LoadInvoice",
                           "SendInvoice",
                           "GetInvoice",
                           "MarkInvoice",
                           "GetUserList",
                           "GetUserListBinary",
                           "CheckUser",
                           "GetInvoiceStatus",
                           "PrepareInvoiceResponse",
                           "SendInvoiceResponse",
                           "SendInvoiceResponseWithServerSign",
                           "GetEnvelope",
                           "MarkEnvelope",
                           "GetEnvelopeStatus",
                           "getApplicationResponse",
                           "CancelInvoice",
                           "GetSessionInfo",
                           "EmailInvoice"}));
    const soap::InterfaceRegistration* iface =
        binding.interfaces().find(WSDLEDM::EFaturaEDMPort::soapInterface());
    ASSERT_TRUE(iface);
    EXPECT_EQ(iface->encoding, QStringLiteral("utf-8"));
    // The action is derived from the operation and ends in Request, and the lower-case first
    // letter of the name is kept.
    EXPECT_EQ(iface->soapActionOf(*iface->operation(QStringLiteral("getApplicationResponse"))),
              QStringLiteral("getApplicationResponseRequest"));
    // No fault is listed for the interface as a whole, although Logout raises a RequestFault in
    // the test above. That class is therefore not found through this list.
    EXPECT_TRUE(iface->faults.empty());

    // The wrappers carry the literal-parameter option on every instance, the leaves included.
    EXPECT_EQ(WSDLEDM::LoginRequest().serializeOptions(), soap::LiteralParam);
    EXPECT_EQ(WSDLEDM::getAppRespResponse().serializeOptions(), soap::LiteralParam);
    // Ordinary content classes carry no option. Only the message wrappers above do, so the two
    // kinds must not be mixed up when a class is added.
    EXPECT_EQ(WSDLEDM::REQUEST().serializeOptions(), soap::NoOptions);
    EXPECT_EQ(WSDLEDM::INVOICE_STATUS().serializeOptions(), soap::NoOptions);
    // For the array type the option is asked of the type registry, not of an instance as in the
    // lines above.
    EXPECT_EQ(binding.types().options(WSDLEDM::ArrayOfINVOICE::soapType()), soap::LiteralParam);

    const soap::TypeRegistration* request = binding.types().find(WSDLEDM::getAppRespRequest::soapType());
    ASSERT_TRUE(request);
    EXPECT_EQ(request->xmlName, QStringLiteral("getAppRespRequest"));
    EXPECT_EQ(request->ns, QStringLiteral("http://revenue.invalid/vedop3/eFatura"));
    // The registered XML name drops the 2 that tells the C++ class apart, so two classes may share
    // an XML name.
    EXPECT_EQ(binding.types().find(WSDLEDM::Array_Of_ENVELOPE2::soapType())->xmlName,
              QStringLiteral("Array_Of_ENVELOPE"));
    EXPECT_EQ(binding.types().find(WSDLEDM::LoginRequest::soapType())->xmlName,
              QStringLiteral("LoginRequest"));
}
