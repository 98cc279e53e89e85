/*
 * Drives the archive proxy against a stubbed server and checks both directions: the request body
 * and action it sends, and the object it builds from the answer. A typical proxy test queues an
 * answer on the stub, calls through the proxy, then compares the last request with a fixture or an
 * inline envelope. The two contract tests at the end use no proxy; they register the unit
 * themselves and inspect the resulting binding. Both kinds share the soap::Bindings instance under
 * one key, so the contract tests remove the entry before registering their own.
 */
#include "einvoice/WSDLKocSistemArsiv.h"

#include "ContractTestSupport.h"
#include "support/SoapMemberOrder.h"
#include "support/XmlCompare.h"

#include <gtest/gtest.h>

using einvoicetest::envelope;
using testsupport::xmlEquivalent;
using namespace WSDLKocSistemArsiv;

namespace {

// One key serves the fixture lookup, the stubbed proxy and the soap::Bindings entry, so the three
// must stay in step.
const QString Unit = QStringLiteral("WSDLKocSistemArsiv");
// Spelled out here rather than read from the binding, so a namespace changed in the registration
// shows up as a failed comparison.
const QByteArray Contract =
    "http://schemas.datacontract.org/2004/07/KS_eArchive.ProcessingServiceLibrary.Contract";

QByteArray fixture(const char* name)
{
    return einvoicetest::fixture(Unit, QString::fromUtf8(name));
}

// Builds the wrapper names from the operation: for "GetDocument" the result ends up inside a
// GetDocumentResponse element in the tempuri namespace, and that inside the envelope. The result
// is pasted in as raw XML, so the caller must supply well-formed, already escaped markup.
QByteArray answer(const char* operation, const QByteArray& result)
{
    const QByteArray op(operation);
    return envelope("<" + op + "Response xmlns=\"http://tempuri.org/\">" + result + "</" + op + "Response>");
}

// A template because it serves different request types; it compiles for one that lets both members
// be assigned directly. The password must stay equal to the text the cancel test searches for in
// the monitored output.
template <class Info> void credentials(Info& info)
{
    info.WcfUserName = QStringLiteral("otel.wcf");
    info.WcfUserPassword = QStringLiteral("Gizli.Sifre1");
}

} // namespace

class WSDLKocSistemArsivTest : public testing::Test
{
protected:
    // Must stay declared before the reference below: members are initialised in declaration order,
    // and the reference is bound to the proxy this object holds.
    einvoicetest::StubbedProxy<IProcess> stub{Unit, &RegisterWSDLKocSistemArsiv};
    IProcess& archive = *stub.proxy;
};

TEST_F(WSDLKocSistemArsivTest, CancelDocumentSendsItsRequiredMembers)
{
    stub.server.answer(fixture("CancelDocument.response.xml"));
    CancelDocumentInfo2 info;
    info.EInvoiceCanceledDate = std::make_unique<soap::XsDateTime>(QStringLiteral("2024-03-20T10:00:00"));
    info.EInvoiceId = QStringLiteral("KSA2024000000001");
    // Date and amount are given as text, so no binary floating-point rounding comes between the
    // test value and the request.
    info.EInvoiceTotalWithOutTax = std::make_unique<soap::XsDecimal>(QStringLiteral("1000.00"));
    info.EInvoiceUuid = QStringLiteral("f47ac10b-58cc-4372-a567-0e02b2c3d479");
    credentials(info);

    const auto result = archive.CancelDocument(&info);
    // The inner double quotes belong to the expected value: SOAP 1.1 sends the action as a quoted
    // string.
    EXPECT_EQ(stub.lastAction(), "\"http://tempuri.org/IProcess/CancelDocument\"");
    EXPECT_TRUE(xmlEquivalent(stub.server.lastRequest().body, fixture("CancelDocument.request.xml")));
    // An ASSERT rather than an EXPECT, because the lines below dereference the result and must not
    // run on a null one.
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->Status());
    EXPECT_EQ(result->Description(), QStringLiteral("İptal edildi"));
    EXPECT_EQ(result->UniqueLogId(), QStringLiteral("LOG-77"));
    // The flags tell a member that was absent from the answer apart from one that came with an
    // empty value.
    EXPECT_FALSE(result->ExceptionLogId_Specified());
    EXPECT_FALSE(result->ExceptionDetailMessage_Specified());
    // The password was set on the request object, yet no text handed to the monitor may contain
    // it.
    for (const QString& text : stub.monitored)
        EXPECT_FALSE(text.contains(QStringLiteral("Gizli.Sifre1"))) << text.toStdString();
}

TEST_F(WSDLKocSistemArsivTest, SendDocumentWritesOnlyTheMembersSetInTheOnlineNamespace)
{
    // The answer's members sit in the Contract namespace through the prefix a, while the request
    // type of this operation is registered in a longer, separate one.
    stub.server.answer(answer("SendDocument_Ubl21Tr12", "<SendDocument_Ubl21Tr12Result xmlns:a=\"" +
                                                            Contract +
                                                            "\"><a:Status>true</a:Status>"
                                                            "</SendDocument_Ubl21Tr12Result>"));
    SendDocumentInfo2 info;
    // Filled through setters, so the two credential values are repeated here instead of coming
    // from the helper.
    info.setFileBytes(QByteArray("<Invoice/>"));
    info.setFileName(QStringLiteral("KSA2024000000001.xml"));
    info.setWcfUserName(QStringLiteral("otel.wcf"));
    info.setWcfUserPassword(QStringLiteral("Gizli.Sifre1"));

    const auto result = archive.SendDocument_Ubl21Tr12(&info);
    EXPECT_EQ(stub.lastAction(), "\"http://tempuri.org/IProcess/SendDocument_Ubl21Tr12\"");
    EXPECT_TRUE(xmlEquivalent(stub.server.lastRequest().body, fixture("SendDocument_Ubl21Tr12.request.xml")));
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->Status());
}

TEST_F(WSDLKocSistemArsivTest, GetDocumentMultipleHtmlWritesTheInvoiceList)
{
    // An empty result element is enough, since this test ignores the returned value and looks only
    // at the request.
    stub.server.answer(answer("GetDocumentMultipleHtml", "<GetDocumentMultipleHtmlResult/>"));
    GetMultipleDocumentInfo2 info;
    // The list owns its entries through unique_ptr, so each must be created before it is filled by
    // index. Both id and uuid differ between the two entries, which makes a repeated or mixed-up
    // entry visible in the request.
    info.InvoiceInfoList.push_back(std::make_unique<InvoiceInfo2>());
    info.InvoiceInfoList.push_back(std::make_unique<InvoiceInfo2>());
    info.InvoiceInfoList[0]->InoviceId = QStringLiteral("KSA2024000000001");
    info.InvoiceInfoList[0]->InvoiceUuid = QStringLiteral("f47ac10b-58cc-4372-a567-0e02b2c3d479");
    info.InvoiceInfoList[1]->InoviceId = QStringLiteral("KSA2024000000002");
    info.InvoiceInfoList[1]->InvoiceUuid = QStringLiteral("f47ac10b-58cc-4372-a567-0e02b2c3d480");
    credentials(info);
    archive.GetDocumentMultipleHtml(&info);
    EXPECT_TRUE(
        xmlEquivalent(stub.server.lastRequest().body, fixture("GetDocumentMultipleHtml.request.xml")));
}

TEST_F(WSDLKocSistemArsivTest, ANilResultGivesNoObject)
{
    // The result element is present but marked nil, and the proxy must then return a null pointer
    // rather than a default object.
    stub.server.answer(answer("GetDocument", "<GetDocumentResult xsi:nil=\"true\" "
                                             "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"/>"));
    GetDocumentInfo2 info;
    EXPECT_FALSE(archive.GetDocument(&info));
}

// Sends request objects left at their defaults, or nearly so, and expects each member in the XML
// anyway: numbers as 0, a bool as false, strings as empty elements, and the enum as the name of
// its default value.
TEST_F(WSDLKocSistemArsivTest, MembersWithoutAFlagAreAlwaysWritten)
{
    // Holds only the declaration of the xsi prefix, not a nil attribute; unset strings are
    // expected as empty elements.
    const QByteArray nil = "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";
    struct Case
    {
        const char* operation;
        // Each lambda creates its own request object, so no value carries over from one row to the
        // next; only the proxy is shared.
        std::function<void()> call;
        QByteArray requestInfo;
    } cases[] = {
        {"GetCustomerEmailCounter",
         [&] {
             GetCustomerEmailCounterInfo2 i;
             archive.GetCustomerEmailCounter(&i);
         },
         "<Month>0</Month><WcfUserName/><WcfUserPassword/><Year>0</Year>"},
        {"GetReportList",
         [&] {
             GetReportListInfo2 i;
             // One member is set to show the contrast: Year goes out as 2024 while the untouched
             // Month stays 0.
             i.Year = 2024;
             archive.GetReportList(&i);
         },
         "<Month>0</Month><WcfUserName/><WcfUserPassword/><Year>2024</Year>"},
        {"CheckMailForInvoice",
         [&] {
             CheckMailForInvoiceInfo2 i;
             archive.CheckMailForInvoice(&i);
         },
         "<EInvoiceId/><EInvoiceUuid/><GetOnlyLastMail>false</GetOnlyLastMail><WcfUserName/><WcfUserPassword/"
         ">"},
        {"SendMailForInvoice",
         [&] {
             SendMailForInvoiceInfo2 i;
             archive.SendMailForInvoice(&i);
         },
         "<EInvoiceId/><EInvoicePrintTypeEnum>Gonderilmeyecek</EInvoicePrintTypeEnum><EInvoiceUuid/>"
         "<MailReciverName/><MailRecivereMailAddress/><WcfUserName/><WcfUserPassword/>"},
    };
    for (const Case& c : cases) {
        const QByteArray op(c.operation);
        // The answer has to be renewed for each row, because its element names come from the
        // operation, for example GetReportListResult inside GetReportListResponse.
        stub.server.answer(answer(c.operation, "<" + op + "Result/>"));
        c.call();
        EXPECT_TRUE(xmlEquivalent(stub.server.lastRequest().body,
                                  envelope("<" + op + " xmlns=\"http://tempuri.org/\"><requestInfo xmlns=\"" +
                                           Contract + "\" " + nil + ">" + c.requestInfo + "</requestInfo></" +
                                           op + ">")))
            << c.operation;
        EXPECT_EQ(stub.lastAction(), "\"http://tempuri.org/IProcess/" + op + "\"") << c.operation;
    }
}

TEST_F(WSDLKocSistemArsivTest, BadAnswersAreRefused)
{
    GetDocumentStatusInfo2 info;
    // No answer is queued here; the helper receives the server together with a lambda that makes
    // the call. The request can stay empty because the answers are what is being judged.
    einvoicetest::expectBadAnswersRefused(
        stub.server, [&] { archive.GetDocumentStatus(&info); }, "");
}

TEST(WSDLKocSistemArsivContract, RegistrationFollowsTheContract)
{
    // An earlier test in the same process may have left this unit registered, so it is removed to
    // make the checks below see a registration with default settings.
    soap::Bindings::instance().remove(Unit);
    RegisterWSDLKocSistemArsiv({});
    const soap::Binding& binding = soap::Bindings::instance().get(Unit);
    // QStringList equality is sensitive to order, so moving an operation in the registration fails
    // this as surely as dropping one.
    EXPECT_EQ(
        einvoicetest::operationNames(IProcess::soapInterface()),
        QStringList({"CancelDocument", "GetCustomerEmailCounter", "GetCustomerInvoiceCounter", "GetDocument",
                     "GetDocumentHtml", "GetDocumentMultipleHtml", "GetDocumentStatus", "GetReportDetailList",
                     "GetReportInfoFromGib", "GetReportList", "IsDocumentVoidable", "CheckMailForInvoice",
                     "SendMailForInvoice", "SendDocument_Ubl21Tr12"}));
    EXPECT_TRUE(testsupport::soapMembersOutOfOrder(binding).isEmpty())
        << testsupport::soapMembersOutOfOrder(binding).join(QStringLiteral("; ")).toStdString();

    const soap::InterfaceRegistration* iface = binding.interfaces().find(IProcess::soapInterface());
    ASSERT_TRUE(iface);
    const QString contract = QString::fromUtf8(Contract);
    for (const soap::OperationRegistration& op : iface->operations) {
        // The return flags must equal exactly this pair, whereas the parameter check below tests a
        // single bit and tolerates others.
        EXPECT_EQ(op.returnFlags, unsigned(soap::Optional | soap::Nillable)) << op.xmlName.toStdString();
        EXPECT_EQ(op.result.ns, contract) << op.xmlName.toStdString();
        EXPECT_TRUE(op.params[0].flags & soap::Nillable) << op.xmlName.toStdString();
        // One operation is the exception: its parameter namespace is the contract one with a
        // suffix appended, while the others use the contract namespace unchanged.
        EXPECT_EQ(op.params[0].ns,
                  op.xmlName == QLatin1String("SendDocument_Ubl21Tr12")
                      ? contract + QStringLiteral(".SendDocumentInfoUbl21TR12.OnlineProcessing")
                      : contract)
            << op.xmlName.toStdString();
    }
    // The spelling "Invoce" is part of the XML name, so tidying it up would change what is matched
    // on the wire.
    const soap::TypeRegistration* leaf = binding.types().find(GetCustomerInvoceCounterInfo::soapType());
    ASSERT_TRUE(leaf);
    EXPECT_EQ(leaf->xmlName, QStringLiteral("GetCustomerInvoceCounterInfo"));
    EXPECT_EQ(binding.types().find(soap::typeOf<eInvoiceInternetPaymentMethodEnum>())->ns,
              QStringLiteral("http://schemas.datacontract.org/2004/07/KS_eArchive.Data.DataDB.Enum"));
    // The two enumerators need separate numeric values, otherwise they could not be told apart
    // once stored.
    EXPECT_NE(int(eInvoiceInternetPaymentMethodEnum::Diger), int(eInvoiceInternetPaymentMethodEnum::Other));
}

TEST(WSDLKocSistemArsivContract, OneRootSettingMovesTheThreeDataContractNamespaces)
{
    soap::Bindings::instance().remove(Unit);
    soap::BindingSettings settings;
    settings.namespaces.insert(QStringLiteral("DataContractRoot"),
                               QStringLiteral("http://contracts.example"));
    RegisterWSDLKocSistemArsiv(settings);
    const soap::Binding& binding = soap::Bindings::instance().get(Unit);
    EXPECT_EQ(
        binding.ns("Contract"),
        QStringLiteral("http://contracts.example/2004/07/KS_eArchive.ProcessingServiceLibrary.Contract"));
    EXPECT_EQ(binding.ns("Enums"),
              QStringLiteral("http://contracts.example/2004/07/KS_eArchive.Data.DataDB.Enum"));
    EXPECT_TRUE(binding.ns("Online").startsWith(QStringLiteral("http://contracts.example/2004/07/")));
    // Takes the altered binding out again, so that later code asking for this unit does not meet
    // the example namespaces.
    soap::Bindings::instance().remove(Unit);
}
