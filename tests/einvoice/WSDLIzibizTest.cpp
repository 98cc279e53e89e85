/*
 * Plays the calls of an invoice exchange service through a proxy connected to a local HTTP stub.
 * SetUp registers the contract and creates the proxy; a test sets an answer, makes the call and
 * compares the recorded request and the typed result with what the contract asks for. The login
 * test follows the order a client needs: the session returned by Login goes into the header of
 * SendInvoice. Further tests cover list results, typed faults, optional elements and unusable
 * answers.
 */
#include "einvoice/WSDLIzibiz.h"

#include "IntegratorContractFixtures.h"
#include "platform/soap/ConversionError.h"
#include "platform/soap/TransportError.h"
#include "platform/soap/client/Bindings.h"
#include "support/XmlCompare.h"

#include <gtest/gtest.h>

using testsupport::HttpStubServer;
using testsupport::xmlEquivalent;
using namespace WSDLIzibiz;

namespace {

// One key for fixtures and bindings; it has to be the name that RegisterWSDLIzibiz uses, or the
// lookup in binding() would not find the contract.
const QString kUnit = QStringLiteral("WSDLIzibiz");
const QByteArray kNs = "http://schema.izibiz.invalid/ei/wsdl";

QByteArray fixture(const char* name)
{
    return contractFixture(kUnit, QString::fromLatin1(name));
}

// Wraps the expected requests. The answers handed to the stub are wrapped by soapEnvelope instead.
QByteArray envelope(const QByteArray& body)
{
    return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" + body +
           "</soap:Body></soap:Envelope>";
}

// A response element of the service namespace holding content.
QByteArray response(const QByteArray& name, const QByteArray& content = {})
{
    return soapEnvelope("<ns3:" + name + " xmlns:ns3=\"" + kNs + "\">" + content + "</ns3:" + name + ">");
}

// A request header with nothing but the session; tests that need further members add them through
// setters.
std::unique_ptr<REQUEST_HEADERType> header(const QString& session)
{
    auto h = std::make_unique<REQUEST_HEADERType>();
    h->SESSION_ID = session;
    return h;
}

// Text holds raw bytes and base64 belongs to the wire form, as the user list test shows in the
// other direction, where "Q1NW" is read as "CSV".
std::unique_ptr<base64Binary> content(const QByteArray& bytes)
{
    auto c = std::make_unique<base64Binary>();
    c->Text = bytes;
    return c;
}

// This is the item type of the status request. MarkEnvelope takes ENVELOPE3 instead, although both
// are written as an ENVELOPE element.
std::unique_ptr<ENVELOPE2> envelopeItem(const QString& id)
{
    auto e = std::make_unique<ENVELOPE2>();
    e->setINSTANCEIDENTIFIER(id);
    return e;
}

} // namespace

class WSDLIzibizTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Drops what an earlier test left in the shared bindings table, then registers, then
        // builds the proxy on the fresh contract.
        soap::Bindings::instance().remove(kUnit);
        RegisterWSDLIzibiz({});
        proxy = proxyOver<EFaturaOIBPort>(server, QStringLiteral("/EFaturaOIB"));
    }

    // Fetched anew on each call, since a reference kept from before SetUp would point at the
    // removed entry.
    const soap::Binding& binding() const { return soap::Bindings::instance().get(kUnit); }

    // Stands before proxy so that the proxy is destroyed first, while its server still exists.
    HttpStubServer server;
    std::unique_ptr<EFaturaOIBPort> proxy;
};

TEST_F(WSDLIzibizTest, OperationsInSlotOrderAndTheLiteralClasses)
{
    EXPECT_EQ(operationNames(EFaturaOIBPort::soapInterface()),
              QStringList({"Login", "Logout", "LoadInvoice", "SendInvoice", "GetInvoice", "MarkInvoice",
                           "GetUserList", "GetUserListBinary", "CheckUser", "GetInvoiceStatus",
                           "GetInvoiceStatusAll", "PrepareInvoiceResponse", "SendInvoiceResponse",
                           "SendInvoiceResponseWithServerSign", "GetEnvelope", "MarkEnvelope",
                           "GetEnvelopeStatus", "getApplicationResponse"}));
    const soap::InterfaceRegistration* iface = binding().interfaces().find(EFaturaOIBPort::soapInterface());
    ASSERT_TRUE(iface);
    EXPECT_EQ(iface->options, soap::Document | soap::Literal);
    // The interface lists no faults of its own, yet Logout is expected to raise a typed
    // RequestFault further down, so that class is not found through this list.
    EXPECT_TRUE(iface->faults.empty());
    // Collects distinct classes, because one TypeInfo may occur under several registrations and
    // would otherwise be counted twice.
    QSet<const soap::TypeInfo*> classes;
    int literal = 0;
    for (const soap::TypeRegistration& reg : binding().types().registrations()) {
        if (reg.type->kind != soap::TypeKind::Class || classes.contains(reg.type)) continue;
        classes.insert(reg.type);
        if (std::string(reg.type->cls->options) == "literal-parameter") ++literal;
    }
    // Fixed totals: a class missing from the registration, or one without its literal option,
    // shows up here even when no other test uses it.
    EXPECT_EQ(classes.size(), 91);
    EXPECT_EQ(literal, 29);
    // HEADER and HEADER2 share one XML name.
    EXPECT_EQ(binding().types().find(HEADER2::soapType())->xmlName, QStringLiteral("HEADER"));
    EXPECT_EQ(binding().types().find(HEADER::soapType())->xmlName, QStringLiteral("HEADER"));
}

TEST_F(WSDLIzibizTest, LoginThenSendInvoice)
{
    QStringList seen;
    // Installed before the first call so that the login exchange is recorded from its first
    // message.
    proxy->rio().setMonitor([&](soap::HttpRio::Direction, const QString& text) { seen << text; });
    server.answer(fixture("Login.response.xml"));
    LoginRequest login;
    // There is no session before the login, but the header still carries SESSION_ID; "-1" takes
    // its place until the answer brings the real one.
    login.REQUEST_HEADER = header(QStringLiteral("-1"));
    login.REQUEST_HEADER->setAPPLICATION_NAME(QStringLiteral("Korvana"));
    login.USER_NAME = QStringLiteral("otel");
    login.PASSWORD = QStringLiteral("gizli-parola");
    const auto session = proxy->Login(&login);
    const auto sent = server.lastRequest();
    // The action is a pair of quotes with nothing between them, not a missing header.
    EXPECT_EQ(sent.header("SOAPAction"), "\"\"");
    EXPECT_TRUE(xmlEquivalent(sent.body, fixture("Login.request.xml")));
    ASSERT_TRUE(session);
    EXPECT_EQ(session->SESSION_ID, QStringLiteral("4f1a2b3c-session"));
    ASSERT_TRUE(session->REQUEST_RETURN());
    EXPECT_EQ(session->REQUEST_RETURN()->INTL_TXN_ID, 7001);

    // The monitor sees the user name, never the password nor the session.
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen[0].contains(QStringLiteral("<USER_NAME>otel</USER_NAME>"))) << seen[0].toStdString();
    EXPECT_FALSE(seen[0].contains(QStringLiteral("gizli-parola")));
    EXPECT_FALSE(seen[1].contains(QStringLiteral("4f1a2b3c-session"))) << seen[1].toStdString();

    // Replaces the login answer before the next operation is called.
    server.answer(response("SendInvoiceResponse", "<REQUEST_RETURN><INTL_TXN_ID>7002</INTL_TXN_ID>"
                                                  "<RETURN_CODE>0</RETURN_CODE></REQUEST_RETURN>"));
    SendInvoiceRequest send;
    // Uses the session read from the login answer, so a reading error there would also show up in
    // the comparison of this request.
    send.REQUEST_HEADER = header(session->SESSION_ID);
    send.REQUEST_HEADER->setCOMPRESSED(QStringLiteral("N"));
    auto sender = std::make_unique<SENDER>();
    sender->setvkn(QStringLiteral("1234567890"));
    sender->setalias(QStringLiteral("urn:mail:defaultgb@otel.com.tr"));
    send.setSENDER(std::move(sender));
    // RECEIVER is a plain owning pointer and has to be allocated before its setters are called,
    // while the optional SENDER is built apart and handed over through its setter.
    send.RECEIVER = std::make_unique<RECEIVER>();
    send.RECEIVER->setvkn(QStringLiteral("9876543210"));
    send.RECEIVER->setalias(QStringLiteral("urn:mail:defaultpk@ornek.com.tr"));
    auto first = std::make_unique<INVOICE>();
    first->setID(QStringLiteral("FTR2024000000001"));
    first->setUUID(QStringLiteral("8138d121-ea76-40cf-9de4-e30d3f506de1"));
    auto head = std::make_unique<HEADER2>();
    head->setSENDER(QStringLiteral("1234567890"));
    head->setRECEIVER(QStringLiteral("9876543210"));
    auto issued = std::make_unique<soap::XsDate>();
    // Date and amount are given as text, so "1250.50" goes out with both decimals and no rounding.
    issued->setText(QStringLiteral("2024-01-05"));
    head->setISSUE_DATE(std::move(issued));
    auto amount = std::make_unique<AmountType>();
    amount->Text = std::make_unique<soap::XsDecimal>();
    amount->Text->setText(QStringLiteral("1250.50"));
    amount->setcurrencyID(QStringLiteral("TRY"));
    head->setPAYABLE_AMOUNT(std::move(amount));
    // The trailing underscore exists in C++ alone; the element is written as TO, as the search key
    // in the next test shows.
    head->setTO_(QStringLiteral("urn:mail:defaultpk@ornek.com.tr"));
    first->setHEADER(std::move(head));
    first->setCONTENT(content("<Invoice/>"));
    send.INVOICE.push_back(std::move(first));
    // Has no HEADER, so the same message covers an invoice with the optional header and one
    // without it.
    auto second = std::make_unique<INVOICE>();
    second->setID(QStringLiteral("FTR2024000000002"));
    second->setUUID(QStringLiteral("f47ac10b-58cc-4372-a567-0e02b2c3d479"));
    second->setCONTENT(content("<Invoice/>"));
    send.INVOICE.push_back(std::move(second));
    const auto sentInvoice = proxy->SendInvoice(&send);
    EXPECT_TRUE(xmlEquivalent(server.lastRequest().body, fixture("SendInvoice.request.xml")));
    // Both pointers are checked in one condition; the short circuit keeps the second from being
    // read when the answer itself is null.
    ASSERT_TRUE(sentInvoice && sentInvoice->REQUEST_RETURN());
    EXPECT_EQ(sentInvoice->REQUEST_RETURN()->RETURN_CODE, 0);
}

TEST_F(WSDLIzibizTest, GetInvoiceReturnsAnArray)
{
    server.answer(fixture("GetInvoice.response.xml"));
    GetInvoiceRequest request;
    request.REQUEST_HEADER = header(QStringLiteral("S"));
    request.INVOICE_SEARCH_KEY = std::make_unique<INVOICE_SEARCH_KEY>();
    request.INVOICE_SEARCH_KEY->setLIMIT(10);
    request.INVOICE_SEARCH_KEY->setTO_(QStringLiteral("urn:mail:x"));
    request.setHEADER_ONLY(QStringLiteral("Y"));
    // The answer is the list itself, returned by value, so its size is checked instead of a null
    // pointer.
    const GetInvoiceResponse invoices = proxy->GetInvoice(&request);
    EXPECT_TRUE(
        xmlEquivalent(server.lastRequest().body,
                      envelope("<ei:GetInvoiceRequest xmlns:ei=\"" + kNs +
                               "\"><REQUEST_HEADER><SESSION_ID>S</SESSION_ID></REQUEST_HEADER>"
                               "<INVOICE_SEARCH_KEY><LIMIT>10</LIMIT><TO>urn:mail:x</TO>"
                               "</INVOICE_SEARCH_KEY><HEADER_ONLY>Y</HEADER_ONLY></ei:GetInvoiceRequest>")));
    ASSERT_EQ(invoices.size(), 2u);
    EXPECT_EQ(invoices[0]->ID(), QStringLiteral("GLN2024000000042"));
    ASSERT_TRUE(invoices[0]->HEADER());
    const HEADER2& head = *invoices[0]->HEADER();
    // 3000000000.75 exceeds the signed 32-bit range and has a fraction, so it survives only if it
    // is held as a decimal.
    EXPECT_EQ(head.PAYABLE_AMOUNT()->Text->text(), QStringLiteral("3000000000.75"));
    EXPECT_EQ(head.GIB_STATUS_CODE(), 1300);
    // The timestamp keeps its written +03:00 offset and is not shifted to another zone.
    EXPECT_EQ(head.CDATE()->text(), QStringLiteral("2024-01-05T09:07:03+03:00"));
    // The presence mark tells an invoice without a HEADER element from one with an empty header.
    EXPECT_FALSE(invoices[1]->HEADER_Specified());
}

TEST_F(WSDLIzibizTest, EnvelopeItemsOfMarkAndStatusCarryOnlyTheirIdentifier)
{
    server.answer(response("MarkEnvelopeResponse"));
    MarkEnvelopeRequest mark;
    mark.REQUEST_HEADER = header(QStringLiteral("S"));
    mark.MARK = std::make_unique<MARK>();
    mark.MARK->setvalue(QStringLiteral("READ"));
    auto item = std::make_unique<ENVELOPE3>();
    // The identifier is an XML attribute, so the expected ENVELOPE elements have no content; value
    // on MARK is an attribute as well.
    item->setINSTANCEIDENTIFIER(QStringLiteral("ENV-1"));
    mark.MARK->ENVELOPE.push_back(std::move(item));
    proxy->MarkEnvelope(&mark);
    EXPECT_TRUE(xmlEquivalent(server.lastRequest().body,
                              envelope("<ei:MarkEnvelopeRequest xmlns:ei=\"" + kNs +
                                       "\"><REQUEST_HEADER><SESSION_ID>S</SESSION_ID></REQUEST_HEADER>"
                                       "<MARK value=\"READ\"><ENVELOPE INSTANCEIDENTIFIER=\"ENV-1\"/></MARK>"
                                       "</ei:MarkEnvelopeRequest>")));

    server.answer(response("GetEnvelopeStatusResponse",
                           "<ENVELOPE INSTANCEIDENTIFIER=\"ENV-1\"><HEADER><STATUS>SUCCEED</STATUS>"
                           "<TYPE>SENDERENVELOPE</TYPE></HEADER></ENVELOPE>"));
    GetEnvelopeStatusRequest status;
    status.REQUEST_HEADER = header(QStringLiteral("S"));
    status.ENVELOPE.push_back(envelopeItem(QStringLiteral("ENV-1")));
    status.ENVELOPE.push_back(envelopeItem(QStringLiteral("ENV-2")));
    const GetEnvelopeStatusResponse states = proxy->GetEnvelopeStatus(&status);
    EXPECT_TRUE(xmlEquivalent(
        server.lastRequest().body,
        envelope("<ei:GetEnvelopeStatusRequest xmlns:ei=\"" + kNs +
                 "\"><REQUEST_HEADER><SESSION_ID>S</SESSION_ID></REQUEST_HEADER>"
                 "<ENVELOPE INSTANCEIDENTIFIER=\"ENV-1\"/><ENVELOPE INSTANCEIDENTIFIER=\"ENV-2\"/>"
                 "</ei:GetEnvelopeStatusRequest>")));
    // Two envelopes were asked for and one is answered: the result follows the answer and is not
    // padded to the length of the request.
    ASSERT_EQ(states.size(), 1u);
    ASSERT_TRUE(states[0]->HEADER());
    EXPECT_EQ(states[0]->HEADER()->TYPE_(), QStringLiteral("SENDERENVELOPE"));
}

// This operation leaves the service namespace: its request uses the revenue namespace and carries
// no REQUEST_HEADER, so no session is sent with it.
TEST_F(WSDLIzibizTest, GetApplicationResponseUsesTheRevenueMessages)
{
    const QByteArray revenue = "http://revenue.invalid/vedop3/eFatura";
    server.answer(
        soapEnvelope("<r:getAppRespResponse xmlns:r=\"" + revenue +
                     "\"><applicationResponse>PEFwcC8+</applicationResponse></r:getAppRespResponse>"));
    getAppRespRequest request;
    request.setinstanceIdentifier(QStringLiteral("ENV-9"));
    const auto answer = proxy->getApplicationResponse(&request);
    EXPECT_TRUE(
        xmlEquivalent(server.lastRequest().body,
                      envelope("<r:getAppRespRequest xmlns:r=\"" + revenue +
                               "\"><instanceIdentifier>ENV-9</instanceIdentifier></r:getAppRespRequest>")));
    EXPECT_FALSE(server.lastRequest().body.contains("REQUEST_HEADER"));
    ASSERT_TRUE(answer);
    // The value is a plain string here and comes back character for character, unlike CONTENT in
    // the user list test, which is decoded to bytes.
    EXPECT_EQ(answer->applicationResponse(), QStringLiteral("PEFwcC8+"));
}

// The error fields are read straight from the exception, with no nested response object between
// them. The long description is absent from the answer and has to report itself as not specified.
TEST_F(WSDLIzibizTest, ARequestFaultCarriesTheError)
{
    server.answer(soapEnvelope("<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Oturum geçersiz"
                               "</faultstring><detail><ns3:RequestFault xmlns:ns3=\"" +
                               kNs +
                               "\"><INTL_TXN_ID>7003</INTL_TXN_ID><ERROR_CODE>10002</ERROR_CODE>"
                               "<ERROR_SHORT_DES>SESSION_ID gecersiz</ERROR_SHORT_DES></ns3:RequestFault>"
                               "</detail></soap:Fault>"),
                  500);
    LogoutRequest logout;
    logout.REQUEST_HEADER = header(QStringLiteral("S"));
    try {
        proxy->Logout(&logout);
        // Leaves the test by returning, so it is not mistaken for the expected exception.
        FAIL() << "no fault";
    } catch (const RequestFault& e) {
        EXPECT_EQ(e.ERROR_CODE, 10002);
        EXPECT_EQ(e.INTL_TXN_ID, 7003);
        EXPECT_EQ(e.ERROR_SHORT_DES, QStringLiteral("SESSION_ID gecersiz"));
        EXPECT_FALSE(e.ERROR_LONG_DES_Specified());
    }
}

TEST_F(WSDLIzibizTest, UserListBinaryTypeIsWrittenOnlyWhenSet)
{
    // Runs the same call without and with the type. The value of set doubles as the expected
    // result of the search: false means that no TYPE element may appear, true that XML has to be
    // there.
    for (const bool set : {false, true}) {
        SCOPED_TRACE(set);
        server.answer(response("GetUserListBinaryResponse", "<CONTENT>Q1NW</CONTENT>"));
        GetUserListBinaryRequest request;
        request.REQUEST_HEADER = header(QStringLiteral("S"));
        if (set) request.setTYPE_(TYPE_::XML);
        const auto answer = proxy->GetUserListBinary(&request);
        const QByteArray body = server.lastRequest().body;
        EXPECT_EQ(body.contains("<TYPE>XML</TYPE>"), set) << body.toStdString();
        ASSERT_TRUE(answer && answer->CONTENT());
        EXPECT_EQ(answer->CONTENT()->Text, QByteArray("CSV"));
    }
}

TEST_F(WSDLIzibizTest, BadAnswersRaise)
{
    LogoutRequest logout;
    logout.REQUEST_HEADER = header(QStringLiteral("S"));
    // Four unusable answers, told apart by exception type. Truncated XML and an unexpected element
    // raise ConversionError, and an HTML page with status 500 raises TransportError.
    server.answer("<SOAP-ENV:Envelope", 200);
    EXPECT_THROW(proxy->Logout(&logout), soap::ConversionError);
    server.answer(response("SomethingElse"));
    EXPECT_THROW(proxy->Logout(&logout), soap::ConversionError);
    server.answer("<html>down</html>", 500, "text/html");
    EXPECT_THROW(proxy->Logout(&logout), soap::TransportError);
    // A genuine fault without a detail element has nothing to build a RequestFault from, so it is
    // expected as a RemoteException and not as a transport error, despite the same status 500.
    server.answer(soapEnvelope("<soap:Fault><faultcode>soap:Server</faultcode><faultstring>x</faultstring>"
                               "</soap:Fault>"),
                  500);
    EXPECT_THROW(proxy->Logout(&logout), soap::RemoteException);
}
