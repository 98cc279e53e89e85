/*
 * Tests the WSDLUyumSoft proxy over HTTP against a local stub server. The helpers at the top build
 * answers, invoices and security headers; a test queues an answer, calls the proxy, then examines
 * the request as sent and the objects read back. The fixture class renews the unit's registration
 * before each test, since the bindings registry is shared by the whole process. Besides the normal
 * calls, the tests pin the registered operations, types and enumeration names, and which kind of
 * failure raises which exception.
 */
#include "einvoice/WSDLUyumSoft.h"

#include "IntegratorContractFixtures.h"
#include "einvoice/WsNamespaces.h"
#include "platform/soap/ConversionError.h"
#include "platform/soap/TransportError.h"
#include "platform/soap/client/Bindings.h"
#include "support/XmlCompare.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using testsupport::HttpStubServer;
using testsupport::xmlEquivalent;
using namespace WSDLUyumSoft;

namespace {

const QString kUnit = QStringLiteral("WSDLUyumSoft");

QByteArray fixture(const char* name)
{
    return contractFixture(kUnit, QString::fromLatin1(name));
}

// "<Operation>Response" holding "<Operation>Result" with the given attributes and content.
QByteArray result(const QByteArray& operation, const QByteArray& attributes, const QByteArray& content = {})
{
    // Attributes are pasted as raw text into the start tag, so callers supply quoted name-value
    // pairs. For example, result("IsEInvoiceUser", "Value=\"true\"") gives an IsEInvoiceUserResult
    // element with that attribute and no content, inside IsEInvoiceUserResponse.
    return soapEnvelope("<" + operation + "Response xmlns=\"http://tempuri.org/\"><" + operation + "Result " +
                        attributes + ">" + content + "</" + operation + "Result></" + operation +
                        "Response>");
}

// UBL leaf elements are classes of their own that keep their value in Text, so even a simple ID
// needs an object. The caller receives ownership and passes it on to a setter.
template <class Element> std::unique_ptr<Element> basic(const QString& text)
{
    auto e = std::make_unique<Element>();
    e->Text = text;
    return e;
}

// A template so that InvoiceType and UyumInv can be filled with identical content; ValidateInvoice
// relies on this to expect one body for both. The five values are repeated in the expected XML
// there, so change them together.
template <class Invoice> std::unique_ptr<Invoice> invoice()
{
    auto inv = std::make_unique<Invoice>();
    inv->setUBLVersionID(basic<UBLTR21::UBLVersionID>(QStringLiteral("2.1")));
    inv->setCustomizationID(basic<UBLTR21::CustomizationID>(QStringLiteral("TR1.2")));
    inv->setProfileID(basic<UBLTR21::ProfileID>(QStringLiteral("TEMELFATURA")));
    inv->setID(basic<UBLTR21::ID>(QStringLiteral("FTR2024000000001")));
    inv->setUUID(basic<UBLTR21::UUID>(QStringLiteral("8138d121-ea76-40cf-9de4-e30d3f506de1")));
    return inv;
}

// Builds the security header with fixed ids and times, because the whole request is compared with
// a stored file. Current times or random ids would make that comparison fail on every run.
std::unique_ptr<EntUyumSoft::Security> security()
{
    auto s = std::make_unique<EntUyumSoft::Security>();
    s->Timestamp = std::make_unique<EntUyumSoft::Timestamp>();
    s->Timestamp->Id = QStringLiteral("TS-1");
    auto created = std::make_unique<EntUyumSoft::Created>();
    // The zone is an offset of zero seconds from UTC. With local time the moment meant would
    // depend on the machine running the test. Expires is set five minutes later, 09:12:03 against
    // 09:07:03.
    created->SetAsDateTime(QDateTime(QDate(2024, 1, 5), QTime(9, 7, 3), QTimeZone(0)));
    s->Timestamp->setCreated(std::move(created));
    auto expires = std::make_unique<EntUyumSoft::Expires>();
    expires->SetAsDateTime(QDateTime(QDate(2024, 1, 5), QTime(9, 12, 3), QTimeZone(0)));
    s->Timestamp->setExpires(std::move(expires));
    s->UsernameToken = std::make_unique<EntUyumSoft::UsernameToken>();
    s->UsernameToken->Id = QStringLiteral("UT-1");
    s->UsernameToken->Username = QStringLiteral("otel");
    s->UsernameToken->Password = std::make_unique<EntUyumSoft::Password>();
    s->UsernameToken->Password->Text = QStringLiteral("gizli-parola");
    s->UsernameToken->Password->setType_(QString::fromLatin1(wsns::PasswordText));
    return s;
}

} // namespace

class WSDLUyumSoftTest : public testing::Test
{
protected:
    // The order matters: the old registration goes first, the unit is registered afresh, and then
    // the proxy is made over the new one.
    void SetUp() override
    {
        soap::Bindings::instance().remove(kUnit);
        RegisterWSDLUyumSoft({});
        proxy = proxyOver<IIntegration>(server, QStringLiteral("/Services/Integration"));
    }

    // Looks the binding up on each call and keeps no reference, since SetUp removes and recreates
    // the registration behind it.
    const soap::Binding& binding() const { return soap::Bindings::instance().get(kUnit); }

    // Declared before proxy, so it is destroyed after it and outlives the object that talks to it.
    HttpStubServer server;
    std::unique_ptr<IIntegration> proxy;
};

// Compares the operation list by position, then the registered types, and finally makes one call
// to see a complete action string.
TEST_F(WSDLUyumSoftTest, OperationsInSlotOrderAndTheirActions)
{
    EXPECT_EQ(operationNames(IIntegration::soapInterface()), QStringList({"IsEInvoiceUser",
                                                                          "GetEInvoiceUsers",
                                                                          "GetUserAliasses",
                                                                          "SetXsltView",
                                                                          "ValidateInvoice",
                                                                          "GetInboxInvoices",
                                                                          "GetInboxInvoiceList",
                                                                          "GetInboxInvoice",
                                                                          "GetInboxInvoicesData",
                                                                          "GetInboxInvoiceData",
                                                                          "QueryInboxInvoiceStatus",
                                                                          "SetInvoicesTaken",
                                                                          "SendDocumentResponse",
                                                                          "QueryDocumentResponseStatus",
                                                                          "GetOutboxInvoices",
                                                                          "GetOutboxInvoiceList",
                                                                          "GetOutboxInvoice",
                                                                          "GetOutboxInvoicesData",
                                                                          "GetOutboxInvoiceData",
                                                                          "QueryOutboxInvoiceStatus",
                                                                          "SaveAsDraft",
                                                                          "SendInvoice",
                                                                          "CompressedSaveAsDraft",
                                                                          "CompressedSendInvoice",
                                                                          "SendDraft",
                                                                          "CancelDraft",
                                                                          "GetInboxInvoiceView",
                                                                          "GetOutboxInvoiceView",
                                                                          "GetOutboxInvoiceResponseView",
                                                                          "GetInboxInvoiceStatusWithLogs",
                                                                          "GetOutboxInvoiceStatusWithLogs",
                                                                          "RetrySendInvoices",
                                                                          "CloneInvoices",
                                                                          "CancelEArchiveInvoice",
                                                                          "GetInboxInvoicePdf",
                                                                          "GetOutboxInvoicePdf",
                                                                          "ChangeInvoiceArchiveStatus"}));
    // A set counts a type once even when several registrations point to it, so 62 is the number of
    // distinct classes in that namespace and not the number of registrations.
    QSet<const soap::TypeInfo*> classes;
    for (const soap::TypeRegistration& reg : binding().types().registrations())
        if (reg.ns == QStringLiteral("http://tempuri.org/") && reg.type->kind == soap::TypeKind::Class)
            classes.insert(reg.type);
    EXPECT_EQ(classes.size(), 62);
    // UyumInv has no registration of its own, unlike UBLTR21::InvoiceType. ValidateInvoice depends
    // on something related: a UyumInv must go out without any type attribute that would reveal it.
    EXPECT_FALSE(binding().types().find(UyumInv::soapType()));
    ASSERT_TRUE(binding().types().find(UBLTR21::InvoiceType::soapType()));

    // The action includes the interface name between the namespace and the operation. Binary
    // content travels as base64: JVBERg== has to come back as the four bytes %PDF.
    server.answer(result("GetInboxInvoicePdf", "IsSucceded=\"true\"",
                         "<Value InvoiceId=\"I1\"><Data>JVBERg==</Data></Value>"));
    const auto pdf = proxy->GetInboxInvoicePdf(QStringLiteral("I1"));
    EXPECT_EQ(server.lastRequest().header("SOAPAction"),
              "\"http://tempuri.org/IIntegration/GetInboxInvoicePdf\"");
    ASSERT_TRUE(pdf && pdf->Value());
    EXPECT_EQ(pdf->Value()->Data(), QByteArray("%PDF"));
}

// Builds the largest request of this suite and compares it with a stored file. The object tree is
// filled from the inside out: a child is completed, then moved into its parent, after which the
// local pointer is null and must not be used.
TEST_F(WSDLUyumSoftTest, SendInvoiceCarriesTheInvoiceANotificationAndTheHeaders)
{
    server.answer(fixture("SendInvoice.response.xml"));
    ArrayOfInvoiceInfo invoices;
    auto info = std::make_unique<InvoiceInfo>();
    info->setLocalDocumentId(QStringLiteral("REZ-1001"));
    info->setInvoice(invoice<UyumInv>());
    auto customer = std::make_unique<CustomerInfo>();
    customer->setVknTckn(QStringLiteral("1234567890"));
    customer->setAlias(QStringLiteral("urn:mail:defaultpk@ornek.com.tr"));
    customer->setTitle(QStringLiteral("Örnek Turizm A.Ş."));
    info->setTargetCustomer(std::move(customer));
    info->Scenario = InvoiceScenarioChoosen::Automated_;
    NotificationInformation notification;
    auto mailing = std::make_unique<MailingInformation>();
    mailing->EnableNotification = true;
    mailing->setTo_(QStringLiteral("muhasebe@ornek.com.tr"));
    mailing->setSubject(QStringLiteral("Faturanız"));
    auto attachment = std::make_unique<MailAttachmentInformation>();
    attachment->Pdf = true;
    mailing->setAttachment(std::move(attachment));
    notification.push_back(std::move(mailing));
    info->setNotification(std::move(notification));
    // Comes last for info, because the list takes ownership here and nothing more can be set
    // through the local pointer.
    invoices.push_back(std::move(info));

    // The headers are handed over as plain pointers to objects owned by this test, so they are
    // declared in this scope and stay alive until the call has been made.
    const auto sec = security();
    EntUyumSoft::Action action;
    action.Value = QStringLiteral("http://tempuri.org/IIntegration/SendInvoice");
    EntUyumSoft::ToHeader to;
    to.SNodeName = QStringLiteral("To");
    to.Value = QStringLiteral("https://uyumsoft.example.test/Services/Integration");
    EntUyumSoft::MessageID id;
    id.Value = QStringLiteral("urn:uuid:3f2504e0-4f89-11d3-9a0c-0305e82c3301");
    for (const soap::SoapHeader* h :
         std::initializer_list<const soap::SoapHeader*>{sec.get(), &action, &to, &id})
        proxy->rio().addOutgoingHeader(h);

    const auto answer = proxy->SendInvoice(invoices);
    const auto sent = server.lastRequest();
    EXPECT_EQ(sent.header("SOAPAction"), "\"http://tempuri.org/IIntegration/SendInvoice\"");
    EXPECT_TRUE(xmlEquivalent(sent.body, fixture("SendInvoice.request.xml")));
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->IsSucceded);
    EXPECT_EQ(answer->Message_(), QStringLiteral("1 fatura kuyruğa alındı"));
    // Fatal, because the second entry is read by index below. That entry is the one with the
    // eArchive scenario, so the check reaches past the first item of the list.
    ASSERT_EQ(answer->Value().size(), 2u);
    EXPECT_EQ(answer->Value()[1]->Number(), QStringLiteral("EAR2024000000007"));
    EXPECT_EQ(answer->Value()[1]->InvoiceScenario, InvoiceScenarioType::eArchive);
}

// The wrapper element belongs to the service namespace, but the invoice inside it must be in the
// UBL Invoice-2 namespace and its children in the common components one. A plain invoice and a
// UyumInv carrying kept XML have to produce the same body.
TEST_F(WSDLUyumSoftTest, ValidateInvoiceSendsTheInvoiceInTheInvoiceNamespace)
{
    const QByteArray expected =
        "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
        "<ValidateInvoice xmlns=\"http://tempuri.org/\"><inv:invoice "
        "xmlns:inv=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\" "
        "xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\">"
        "<cbc:UBLVersionID>2.1</cbc:UBLVersionID><cbc:CustomizationID>TR1.2</cbc:CustomizationID>"
        "<cbc:ProfileID>TEMELFATURA</cbc:ProfileID><cbc:ID>FTR2024000000001</cbc:ID>"
        "<cbc:UUID>8138d121-ea76-40cf-9de4-e30d3f506de1</cbc:UUID></inv:invoice></ValidateInvoice>"
        "</soap:Body></soap:Envelope>";
    const auto plain = invoice<InvoiceType>();
    auto kept = invoice<UyumInv>();
    // Filled so that the test can show this text stays out of the request.
    kept->OzgunXML = QStringLiteral("<Invoice>eski</Invoice>");
    for (const InvoiceType* inv :
         {static_cast<const InvoiceType*>(plain.get()), static_cast<const InvoiceType*>(kept.get())}) {
        server.answer(result("ValidateInvoice", "IsSucceded=\"true\" Value=\"true\""));
        const auto flag = proxy->ValidateInvoice(inv);
        const QByteArray body = server.lastRequest().body;
        EXPECT_TRUE(xmlEquivalent(body, expected));
        // Searches the raw bytes for a type attribute or the kept text, independently of how the
        // XML comparison treats such differences.
        EXPECT_FALSE(body.contains("type=")) << body.toStdString();
        EXPECT_FALSE(body.contains("OzgunXML")) << body.toStdString();
        ASSERT_TRUE(flag);
        EXPECT_TRUE(flag->Value);
    }
}

// Reading an invoice fills its members and also keeps its XML as text. The expected text includes
// BuyerReference next to the id and UUID, so the element has to be kept whole, with its namespaces
// still resolvable once it stands on its own.
TEST_F(WSDLUyumSoftTest, GetInboxInvoiceKeepsTheWholeInvoiceInOzgunXML)
{
    server.answer(fixture("GetInboxInvoice.response.xml"));
    const auto answer = proxy->GetInboxInvoice(QStringLiteral("f47ac10b-58cc-4372-a567-0e02b2c3d479"));
    ASSERT_TRUE(answer && answer->Value() && answer->Value()->Invoice());
    const UyumInv& inv = *answer->Value()->Invoice();
    ASSERT_TRUE(inv.ID());
    EXPECT_EQ(inv.ID()->Text, QStringLiteral("GLN2024000000042"));
    EXPECT_EQ(answer->Value()->Scenario, InvoiceScenarioChoosen::eInvoice);
    EXPECT_TRUE(
        xmlEquivalent(inv.OzgunXML.toUtf8(),
                      "<Invoice xmlns=\"http://tempuri.org/\" "
                      "xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\">"
                      "<cbc:UBLVersionID>2.1</cbc:UBLVersionID><cbc:ID>GLN2024000000042</cbc:ID>"
                      "<cbc:UUID>f47ac10b-58cc-4372-a567-0e02b2c3d479</cbc:UUID>"
                      "<cbc:BuyerReference>REF-77</cbc:BuyerReference></Invoice>"))
        << inv.OzgunXML.toStdString();

    // The second answer has a Value with a scenario but no invoice. The outer objects still exist,
    // and Invoice_Specified() is what tells that the invoice was absent.
    server.answer(
        result("GetInboxInvoice", "IsSucceded=\"true\"", "<Value><Scenario>eArchive</Scenario></Value>"));
    const auto empty = proxy->GetInboxInvoice(QStringLiteral("x"));
    ASSERT_TRUE(empty && empty->Value());
    EXPECT_FALSE(empty->Value()->Invoice_Specified());
}

// The result's flags and message are attributes of the result element, not children. The two
// answers cover a message that is present and one that is left out.
TEST_F(WSDLUyumSoftTest, AFlagResponseIsReadFromAttributes)
{
    server.answer(result("IsEInvoiceUser", "IsSucceded=\"true\" Message=\"kayıtlı\" Value=\"true\""));
    const auto flag =
        proxy->IsEInvoiceUser(QStringLiteral("1234567890"), QStringLiteral("urn:mail:defaultpk"));
    ASSERT_TRUE(flag);
    EXPECT_TRUE(flag->IsSucceded);
    EXPECT_TRUE(flag->Value);
    EXPECT_EQ(flag->Message_(), QStringLiteral("kayıtlı"));

    // A refusal by the service is an ordinary return value: the call does not throw, and
    // IsSucceded is false.
    server.answer(result("SetXsltView", "IsSucceded=\"false\" Value=\"false\""));
    const auto refused = proxy->SetXsltView(XsltViewType::EmailBody, QStringLiteral("<xsl/>"));
    const QByteArray body = server.lastRequest().body;
    // The C++ side uses names with a trailing underscore, but the parameter must travel as type.
    // The leading colon in the pattern means the element is expected with a namespace prefix.
    EXPECT_TRUE(body.contains(":type>EmailBody</")) << body.toStdString();
    EXPECT_FALSE(body.contains("type_"));
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->IsSucceded);
    // The doubled underscore comes from the member name Message_ followed by the suffix
    // _Specified.
    EXPECT_FALSE(refused->Message__Specified());
}

// The log type has to fit a byte, 0 to 255. The cases sit on the edges: 255 is read, while 256 and
// -1 must raise an error and not wrap round to 0 and 255.
TEST_F(WSDLUyumSoftTest, ALogTypeOutsideAByteIsRefused)
{
    struct Case
    {
        const char* text;
        bool accepted;
    };
    for (const Case& c : {Case{"255", true}, Case{"256", false}, Case{"-1", false}}) {
        SCOPED_TRACE(c.text);
        server.answer(result("GetInboxInvoiceStatusWithLogs", "IsSucceded=\"true\"",
                             "<Value Status=\"Approved\" StatusCode=\"1\" EnvelopeStatusCode=\"1300\"><Logs>"
                             "<CreateDateUtc>2024-01-05T09:07:03Z</CreateDateUtc><Type>" +
                                 QByteArray(c.text) + "</Type></Logs></Value>"));
        ArrayOfString ids;
        ids << QStringLiteral("I1");
        if (c.accepted) {
            const auto answer = proxy->GetInboxInvoiceStatusWithLogs(ids);
            // Either spelling is accepted, with a default namespace or with a prefix, as both mean
            // the same XML.
            EXPECT_TRUE(server.lastRequest().body.contains("<string>I1</string>") ||
                        server.lastRequest().body.contains(":string>I1</"));
            ASSERT_TRUE(answer);
            ASSERT_EQ(answer->Value().size(), 1u);
            ASSERT_EQ(answer->Value()[0]->Logs().size(), 1u);
            EXPECT_EQ(answer->Value()[0]->Logs()[0]->Type_, 255);
            EXPECT_EQ(answer->Value()[0]->Status, InvoiceStatus::Approved);
            continue;
        }
        // Written out instead of using EXPECT_THROW because the message is examined too: it must
        // begin with the name of the offending element. FAIL() returns from the test and throws
        // nothing, so the handler below cannot swallow it.
        try {
            proxy->GetInboxInvoiceStatusWithLogs(ids);
            FAIL() << "accepted";
        } catch (const soap::ConversionError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Type"))) << e.message().toStdString();
        }
    }
}

TEST_F(WSDLUyumSoftTest, EnumerationWireNames)
{
    // The null pointer only carries the enumeration type, which selects the matching soapEnumType
    // overload.
    const soap::TypeInfo& codes =
        soapEnumType(static_cast<eArsivRaporuFaturaVergiBilgisiTevkifatTevkifatKodu*>(nullptr));
    ASSERT_EQ(codes.enumeration.count, 45u);
    QStringList wire;
    for (std::size_t i = 0; i < codes.enumeration.count; ++i)
        wire << QString::fromUtf8(codes.enumeration.values[i].xmlName);
    // Pins the table by content and position: 307 is not among the 45 codes, and 601 sits at index
    // 21, so exactly 21 entries come before it. Inserting or reordering values ahead of it fails
    // here.
    EXPECT_FALSE(wire.contains(QStringLiteral("307")));
    EXPECT_EQ(wire.indexOf(QStringLiteral("601")), 21);
    EXPECT_EQ(binding().types().find(codes)->ns,
              QStringLiteral("http://earsiv.revenue.invalid/eArsivRaporu"));
    // The enumerator is Automated_ in C++, but its name on the wire has no underscore.
    EXPECT_EQ(QString::fromUtf8(
                  soapEnumType(static_cast<InvoiceScenarioChoosen*>(nullptr)).enumeration.values[0].xmlName),
              QStringLiteral("Automated"));
}

// Sorts bad answers by the exception they raise. XML that breaks off, or a body without a response
// element, is a conversion error; a 503 with an HTML page is a transport error; a 500 that carries
// a SOAP fault is reported as the remote side's exception.
TEST_F(WSDLUyumSoftTest, BadAnswersRaise)
{
    server.answer("<s:Envelope", 200);
    EXPECT_THROW(proxy->GetInboxInvoice(QStringLiteral("x")), soap::ConversionError);
    // The result is optional: an answer without it gives none.
    server.answer(soapEnvelope("<GetInboxInvoiceResponse xmlns=\"http://tempuri.org/\"/>"));
    EXPECT_FALSE(proxy->GetInboxInvoice(QStringLiteral("x")));
    // Differs from the case just above by one level: there the response element is present and
    // just its result is missing, whereas here the body itself is empty, and that is not
    // tolerated.
    server.answer(soapEnvelope(""));
    EXPECT_THROW(proxy->GetInboxInvoice(QStringLiteral("x")), soap::ConversionError);
    server.answer("<html>down</html>", 503, "text/html");
    EXPECT_THROW(proxy->GetInboxInvoice(QStringLiteral("x")), soap::TransportError);
    // Status 500 alone does not decide the outcome: the body holds a SOAP fault, so the caller
    // gets RemoteException and not the TransportError of the HTML page.
    server.answer(soapEnvelope("<soap:Fault><faultcode>a:InternalServiceFault</faultcode><faultstring>Hata"
                               "</faultstring></soap:Fault>"),
                  500);
    EXPECT_THROW(proxy->GetInboxInvoice(QStringLiteral("x")), soap::RemoteException);
}
