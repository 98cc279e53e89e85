/*
 * Runs an archive service proxy against a local HTTP stub and checks the requests it writes, the
 * answers it reads and the exceptions it raises. SetUp registers the contract anew and builds the
 * proxy; a test then sets the stub's answer, calls an operation and inspects the last request or
 * the returned object. Answers come from fixtures or are put together inline by response(). The
 * tests on registered types and on ledger document types make no call and work on the binding
 * directly.
 */
#include "einvoice/WSDLIziBizArsiv.h"

#include "IntegratorContractFixtures.h"
#include "platform/soap/ConversionError.h"
#include "platform/soap/TransportError.h"
#include "platform/soap/client/Bindings.h"
#include "platform/soap/message/Document.h"
#include "support/XmlCompare.h"

#include <gtest/gtest.h>

using testsupport::HttpStubServer;
using testsupport::xmlEquivalent;
using namespace WSDLIziBizArsiv;

namespace {

// Used for the fixture lookup and as the key in soap::Bindings, so it has to equal the name
// RegisterWSDLIziBizArsiv registers under.
const QString kUnit = QStringLiteral("WSDLIziBizArsiv");
// Kept as bytes because it is joined into message bodies; the document functions need a QString
// and convert it with fromLatin1, which is exact for this ASCII text.
const QByteArray kNs = "http://schema.izibiz.invalid/ei/wsdl/archive";

QByteArray fixture(const char* name)
{
    return contractFixture(kUnit, QString::fromLatin1(name));
}

// Builds the expected side of a request comparison, while the stub's answers go through
// soapEnvelope.
QByteArray envelope(const QByteArray& body)
{
    return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" + body +
           "</soap:Body></soap:Envelope>";
}

// Only the outer element gets the ns2 prefix. The content is inserted as it stands, and without
// content the element is empty, which is enough for tests that look at the request alone.
QByteArray response(const QByteArray& name, const QByteArray& content = {})
{
    return soapEnvelope("<ns2:" + name + " xmlns:ns2=\"" + kNs + "\">" + content + "</ns2:" + name + ">");
}

// Sets the session and leaves the optional header members unset, so the expected XML holds nothing
// but SESSION_ID unless a test adds more.
std::unique_ptr<REQUEST_HEADERType> header(const QString& session)
{
    auto h = std::make_unique<REQUEST_HEADERType>();
    h->SESSION_ID = session;
    return h;
}

// ElementCount and the list length come from the same argument and therefore agree: elements(2)
// announces 2 and holds two documents. A count of zero gives an empty list.
std::unique_ptr<Elements> elements(int count)
{
    auto e = std::make_unique<Elements>();
    e->ElementType = QStringLiteral("XML");
    e->ElementCount = count;
    for (int i = 0; i < count; ++i) {
        auto doc = std::make_unique<base64Binary>();
        doc->Text = QByteArray("<Invoice/>");
        e->ElementList.push_back(std::move(doc));
    }
    return e;
}

// The flag is assigned last here but is expected before FATURA_UUID in the XML: the element order
// follows the contract, not the order of assignment.
std::unique_ptr<CancelEArsivInvoiceContent> cancellation(const QString& uuid)
{
    auto c = std::make_unique<CancelEArsivInvoiceContent>();
    c->FATURA_UUID = uuid;
    c->setUPLOAD_FLAG(FLAG_VALUE::Y);
    return c;
}

} // namespace

class WSDLIziBizArsivTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The bindings table is shared by the whole process, so the entry of an earlier test is
        // removed before registering; the proxy comes last, when the contract is in place.
        soap::Bindings::instance().remove(kUnit);
        RegisterWSDLIziBizArsiv({});
        proxy = proxyOver<EFaturaArchivePort>(server, QStringLiteral("/EIArchiveWS"));
    }

    // Looked up on each call instead of being stored, because SetUp replaces the entry.
    const soap::Binding& binding() const { return soap::Bindings::instance().get(kUnit); }

    // Declared before proxy so that it is destroyed after it: members go in reverse order, and the
    // proxy's server outlives the proxy.
    HttpStubServer server;
    std::unique_ptr<EFaturaArchivePort> proxy;
};

TEST_F(WSDLIziBizArsivTest, OperationsInSlotOrderAndTheRegisteredTypes)
{
    EXPECT_EQ(
        operationNames(EFaturaArchivePort::soapInterface()),
        QStringList({"WriteToArchive", "ReadFromArchive", "CopyToArchive", "ArchiveGenericDocument",
                     "GenericRead", "WriteToArchiveExtended", "ArchiveGetInvoiceInfo", "ReadEArchiveReport",
                     "CancelEArchiveInvoice", "GetEArchiveReport", "GetEArchiveInvoice",
                     "GetEArchiveInvoiceStatus", "CancelEDefter", "GetGenericArchiveByPeriod",
                     "GetGenericArchiveStatus", "GetEmailEarchiveInvoice"}));
    // A class can be registered under more than one name. The set makes the count one of distinct
    // classes, not of registrations.
    QSet<const soap::TypeInfo*> classes;
    int literal = 0;
    for (const soap::TypeRegistration& reg : binding().types().registrations()) {
        // The kind test has to come first, since cls is read below for class types.
        if (reg.type->kind != soap::TypeKind::Class || classes.contains(reg.type)) continue;
        classes.insert(reg.type);
        // Wrapped in std::string to compare characters; comparing two char pointers would compare
        // addresses.
        if (std::string(reg.type->cls->options) == "literal-parameter") ++literal;
    }
    // Exact totals catch a class that was dropped or added by mistake. A deliberate change of the
    // contract has to update both numbers.
    EXPECT_EQ(classes.size(), 92);
    EXPECT_EQ(literal, 32);
    // Two named string types share one XML name.
    const soap::TypeRegistration* header = binding().types().find(CLIENT_TXN_ID::soapType());
    const soap::TypeRegistration* result = binding().types().find(CLIENT_TXN_ID2::soapType());
    ASSERT_TRUE(header && result);
    EXPECT_EQ(header->xmlName, result->xmlName);
    EXPECT_EQ(header->ns, QStringLiteral("http://schema.izibiz.invalid/ei/entity"));
}

TEST_F(WSDLIziBizArsivTest, WriteToArchiveWrapsItsElementsAndCancellationsStayInline)
{
    // Set before the call, as the proxy reads its answer during it. An empty response element
    // suffices because the result is not looked at.
    server.answer(response("ArchiveInvoiceWriteResponse"));
    ArchiveInvoiceWriteRequest write;
    write.REQUEST_HEADER = header(QStringLiteral("4f1a2b3c-session"));
    write.REQUEST_HEADER->setSIGN_STATUS(SIGN_STATUS::SIGN_BY_ENTEGRATOR_CERTIFICATE);
    write.ArchiveInvoiceWriteContent.push_back(elements(1));
    write.ArchiveInvoiceWriteContent.push_back(elements(2));
    proxy->WriteToArchive(&write);
    EXPECT_TRUE(xmlEquivalent(server.lastRequest().body, fixture("WriteToArchive.request.xml")));

    server.answer(response("CancelEArchiveInvoiceResponse"));
    CancelEArchiveInvoiceRequest cancel;
    cancel.REQUEST_HEADER = header(QStringLiteral("S"));
    // Two entries show the inline form: the element repeats directly under the request, with no
    // list element around the pair.
    cancel.CancelEArsivInvoiceContent.push_back(cancellation(QStringLiteral("U1")));
    cancel.CancelEArsivInvoiceContent.push_back(cancellation(QStringLiteral("U2")));
    proxy->CancelEArchiveInvoice(&cancel);
    EXPECT_TRUE(xmlEquivalent(
        server.lastRequest().body,
        envelope(
            "<ar:CancelEArchiveInvoiceRequest xmlns:ar=\"" + kNs +
            "\"><REQUEST_HEADER><SESSION_ID>S</SESSION_ID></REQUEST_HEADER>"
            "<CancelEArsivInvoiceContent><UPLOAD_FLAG>Y</UPLOAD_FLAG><FATURA_UUID>U1</FATURA_UUID>"
            "</CancelEArsivInvoiceContent><CancelEArsivInvoiceContent><UPLOAD_FLAG>Y</UPLOAD_FLAG>"
            "<FATURA_UUID>U2</FATURA_UUID></CancelEArsivInvoiceContent></ar:CancelEArchiveInvoiceRequest>")));
}

TEST_F(WSDLIziBizArsivTest, ReportAmountsAreReadExactly)
{
    server.answer(fixture("GetEArchiveReport.response.xml"));
    GetEArchiveReportRequest request;
    request.REQUEST_HEADER = header(QStringLiteral("S"));
    request.REPORT_PERIOD = QStringLiteral("202401");
    const auto report = proxy->GetEArchiveReport(&request);
    ASSERT_TRUE(report);
    ASSERT_EQ(report->REPORT().size(), 1u);
    EXPECT_EQ(report->REPORT()[0]->REPORT_NO, QStringLiteral("R-2024-01"));
    ASSERT_EQ(report->INVOICE().size(), 2u);
    EXPECT_EQ(report->INVOICE()[0]->PAYABLE_AMOUNT->text(), QStringLiteral("1250.50"));
    // 3000000000 is above 2147483647, the largest signed 32-bit value, and "1250.50" has to keep
    // its trailing zero. Together they rule out passing amounts through a 32-bit integer or a
    // formatted double.
    EXPECT_EQ(report->INVOICE()[1]->PAYABLE_AMOUNT->text(), QStringLiteral("3000000000"));
    EXPECT_EQ(report->INVOICE()[0]->INVOICE_DATE->text(), QStringLiteral("2024-01-05"));
    EXPECT_EQ(report->INVOICE()[1]->EMAIL_STATUS(), QStringLiteral("SENT"));
    ASSERT_TRUE(report->REQUEST_RETURN());
    EXPECT_EQ(report->REQUEST_RETURN()->INTL_TXN_ID, 7002);
}

// The two answers name the profile differently, PROFILE_ID in the first and PROFILE in the second.
// Reading both through one header class would leave one of the values unread.
TEST_F(WSDLIziBizArsivTest, HeadersOfInvoiceInfoAndStatusAreDistinctClasses)
{
    server.answer(response("ArchiveGetInvoiceInfoResponse",
                           "<PAGE_SIZE>10</PAGE_SIZE><INVOICE><HEADER><INVOICE_ID>EAR1</INVOICE_ID>"
                           "<PROFILE_ID>EARSIVFATURA</PROFILE_ID></HEADER></INVOICE>"));
    ArchiveGetInvoiceInfoRequest info;
    info.REQUEST_HEADER = header(QStringLiteral("S"));
    info.PAGE_SIZE = 10;
    info.PAGE_NUMBER = 1;
    const auto page = proxy->ArchiveGetInvoiceInfo(&info);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->PAGE_SIZE(), 10);
    ASSERT_EQ(page->INVOICE().size(), 1u);
    EXPECT_EQ(page->INVOICE()[0]->HEADER()->PROFILE_ID(), QStringLiteral("EARSIVFATURA"));

    server.answer(response("GetEArchiveInvoiceStatusResponse",
                           "<INVOICE><HEADER><INVOICE_ID>EAR1</INVOICE_ID><PROFILE>EARSIVFATURA</PROFILE>"
                           "<REPORT_ID>12</REPORT_ID></HEADER></INVOICE>"));
    GetEArchiveInvoiceStatusRequest status;
    status.REQUEST_HEADER = header(QStringLiteral("S"));
    status.UUID << QStringLiteral("U1") << QStringLiteral("U2");
    const auto states = proxy->GetEArchiveInvoiceStatus(&status);
    // The two elements are searched as one piece of text, which checks their order and that
    // nothing stands between or around the single entries.
    EXPECT_TRUE(server.lastRequest().body.contains("<UUID>U1</UUID><UUID>U2</UUID>"));
    ASSERT_TRUE(states);
    ASSERT_EQ(states->INVOICE().size(), 1u);
    EXPECT_EQ(states->INVOICE()[0]->HEADER()->PROFILE(), QStringLiteral("EARSIVFATURA"));
    EXPECT_EQ(states->INVOICE()[0]->HEADER()->REPORT_ID(), 12);
}

// An enum constant cannot contain a blank, so its wire text has to be registered apart from its
// name: KEBIR_DEFTERI travels as "KEBIR DEFTERI". Each value is written and read back, which
// checks the mapping both ways.
TEST_F(WSDLIziBizArsivTest, LedgerDocumentTypesTravelWithBlanks)
{
    struct Case
    {
        DOC_TYPE value;
        const char* wire;
    };
    const Case cases[] = {{DOC_TYPE::KEBIR_DEFTERI, "KEBIR DEFTERI"},
                          {DOC_TYPE::YEVMIYE_DEFTERI, "YEVMIYE DEFTERI"},
                          {DOC_TYPE::KEBIR_BERATI, "KEBIR BERATI"},
                          {DOC_TYPE::YEVMIYE_BERATI, "YEVMIYE BERATI"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wire);
        DOCUMENT doc;
        doc.DONEM = QStringLiteral("202401");
        doc.DOC_NAME = QStringLiteral("kebir.zip");
        doc.DOC_TYPE = c.value;
        const QByteArray xml =
            soap::writeDocument(binding(), doc, QString::fromLatin1(kNs), QStringLiteral("DOCUMENT"));
        // Matching from ">" to the closing tag pins the complete text while leaving the opening
        // tag free to carry attributes.
        EXPECT_TRUE(xml.contains(">" + QByteArray(c.wire) + "</DOC_TYPE>")) << xml.toStdString();
        const auto back = soap::readDocument<DOCUMENT>(binding(), xml, QString::fromLatin1(kNs),
                                                       QStringLiteral("DOCUMENT"));
        EXPECT_EQ(back->DOC_TYPE, c.value);
    }
}

// The error details sit one level down, in a RequestFaultResponse object owned by the exception,
// so the pointer is asserted before its fields are read.
TEST_F(WSDLIziBizArsivTest, ARequestFaultHoldsItsResponse)
{
    server.answer(
        soapEnvelope("<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Hata</faultstring>"
                     "<detail><ns2:RequestFault xmlns:ns2=\"" +
                     kNs +
                     "\"><RequestFaultResponse><INTL_TXN_ID>9</INTL_TXN_ID><ERROR_CODE>2005</ERROR_CODE>"
                     "<ERROR_SHORT_DES>Fatura bulunamadı</ERROR_SHORT_DES></RequestFaultResponse>"
                     "</ns2:RequestFault></detail></soap:Fault>"),
        500);
    GetEArchiveInvoiceRequest request;
    request.REQUEST_HEADER = header(QStringLiteral("S"));
    request.WEB_VALIDATION_KEY = QStringLiteral("K");
    try {
        proxy->GetEArchiveInvoice(&request);
        // Returns from the test without throwing, so a missing fault cannot end up in the handler
        // below.
        FAIL() << "no fault";
    } catch (const RequestFault& e) {
        ASSERT_TRUE(e.RequestFaultResponse);
        EXPECT_EQ(e.RequestFaultResponse->ERROR_CODE, 2005);
        EXPECT_EQ(e.RequestFaultResponse->ERROR_SHORT_DES, QStringLiteral("Fatura bulunamadı"));
    }
}

TEST_F(WSDLIziBizArsivTest, TheMonitorMasksTheSession)
{
    QStringList seen;
    // The lambda holds seen by reference while the proxy lives on in the fixture, so no call may
    // follow once the test body has ended.
    proxy->rio().setMonitor([&](soap::HttpRio::Direction, const QString& text) { seen << text; });
    server.answer(response("CancelEDefterResponse"));
    CancelEDefterRequest request;
    request.REQUEST_HEADER = header(QStringLiteral("4f1a2b3c-session"));
    auto entry = std::make_unique<CancelEDefterContent>();
    entry->VKN = QStringLiteral("1234567890");
    entry->DONEM = QStringLiteral("202401");
    request.CancelEDefterContent.push_back(std::move(entry));
    proxy->CancelEDefter(&request);
    // Masking concerns the monitor's copy alone: the server still has to receive the real session.
    EXPECT_TRUE(server.lastRequest().body.contains("4f1a2b3c-session"));
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_FALSE(seen[0].contains(QStringLiteral("4f1a2b3c-session"))) << seen[0].toStdString();
    // The tax number stays readable, which shows that the monitor text is masked in places and not
    // blanked as a whole.
    EXPECT_TRUE(seen[0].contains(QStringLiteral("1234567890")));
}

TEST_F(WSDLIziBizArsivTest, BadAnswersRaise)
{
    GetGenericArchiveStatusRequest request;
    request.REQUEST_HEADER = header(QStringLiteral("S"));
    request.DONEM = QStringLiteral("202401");
    // Text that is not XML and a well-formed answer with the wrong element both raise
    // ConversionError, even though the first arrives with status 200. An empty body with status
    // 500 holds no fault to read and raises TransportError.
    server.answer("garbage", 200);
    EXPECT_THROW(proxy->GetGenericArchiveStatus(&request), soap::ConversionError);
    server.answer(response("Other"));
    EXPECT_THROW(proxy->GetGenericArchiveStatus(&request), soap::ConversionError);
    server.answer("", 500, "text/plain");
    EXPECT_THROW(proxy->GetGenericArchiveStatus(&request), soap::TransportError);
}
