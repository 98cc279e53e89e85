/*
 * Tests a proxy that sends invoices in two shapes, as base64 text or as an XML tree inside the
 * request, and reads back a plain string or a status object. An invoice built with the UBL-TR
 * model is serialised once and then sent both ways, so the two requests can be checked against the
 * same bytes. The other proxy tests use short literals, and the contract test checks the names,
 * flags and raw XML type that registration produces.
 */
#include "einvoice/WSDLLinkEnt.h"

#include "ContractTestSupport.h"
#include "einvoice/UBLTR21.h"
#include "platform/soap/values/XmlData.h"
#include "support/XmlCompare.h"

#include <gtest/gtest.h>

using einvoicetest::envelope;
using testsupport::xmlEquivalent;

namespace {

const QString Unit = QStringLiteral("WSDLLinkEnt");

// Forms the wrapper from the operation name, so "getResponse" gives a getResponseResponse element.
// The result goes in as raw XML and must already be well-formed.
QByteArray answer(const char* operation, const QByteArray& result)
{
    const QByteArray op(operation);
    return envelope("<" + op + "Response xmlns=\"http://link.invalid/\">" + result + "</" + op + "Response>");
}

// A small invoice written by the UBL-TR model.
QByteArray ublInvoice()
{
    // The UBL model has a registration of its own, and the test class hands its stub only the
    // WSDLLinkEnt one, so it is done here before the invoice is written.
    UBLTR21::RegisterUBLTR21({});
    UBLTR21::InvoiceType invoice;
    auto id = std::make_unique<UBLTR21::ID>();
    // The text is filled in before the move, because the invoice owns the element afterwards and
    // the local pointer is null.
    id->Text = QStringLiteral("LNK2024000000001");
    invoice.setID(std::move(id));
    auto date = std::make_unique<UBLTR21::IssueDate>();
    date->Text = std::make_unique<soap::XsDate>(QStringLiteral("2024-03-15"));
    invoice.setIssueDate(std::move(date));
    return UBLTR21::InvoiceToXml(invoice);
}

} // namespace

class WSDLLinkEntTest : public testing::Test
{
protected:
    // Declared ahead of the reference because that one is bound to this object's proxy when the
    // test is constructed.
    einvoicetest::StubbedProxy<WSDLLinkEnt::LinkEntServSoap> stub{Unit, &WSDLLinkEnt::RegisterWSDLLinkEnt};
    WSDLLinkEnt::LinkEntServSoap& link = *stub.proxy;
};

TEST_F(WSDLLinkEntTest, SendDocument64SendsBase64TextAndReadsItsResult)
{
    stub.server.answer(answer("sendDocument64", "<sendDocument64Result>OK-1</sendDocument64Result>"));
    // The argument is base64 already, and the request below must hold it unchanged: the proxy may
    // not encode it a second time.
    EXPECT_EQ(link.sendDocument64(QStringLiteral("PEludm9pY2UvPg==")), QStringLiteral("OK-1"));
    EXPECT_EQ(stub.lastAction(), "\"http://link.invalid/sendDocument64\"");
    EXPECT_TRUE(xmlEquivalent(stub.server.lastRequest().body,
                              envelope("<sendDocument64 xmlns=\"http://link.invalid/\">"
                                       "<base64Belge>PEludm9pY2UvPg==</base64Belge></sendDocument64>")));
}

TEST_F(WSDLLinkEntTest, GetResponseWithoutFaturaNoLeavesItUnspecified)
{
    // The answer leaves out faturaNo on purpose, while the other three members are present.
    stub.server.answer(answer("getResponse",
                              "<getResponseResult><faturaUUID>f47ac10b-58cc-4372-a567-0e02b2c3d479"
                              "</faturaUUID><durumKodu>1300</durumKodu><durumAciklamasi>Kabul edildi"
                              "</durumAciklamasi></getResponseResult>"));
    const auto result = link.getResponse(QStringLiteral("f47ac10b-58cc-4372-a567-0e02b2c3d479"));
    EXPECT_TRUE(xmlEquivalent(stub.server.lastRequest().body,
                              envelope("<getResponse xmlns=\"http://link.invalid/\">"
                                       "<uuid>f47ac10b-58cc-4372-a567-0e02b2c3d479</uuid></getResponse>")));
    ASSERT_TRUE(result);
    // The getter gives an empty string for a missing member, so only the flag below can tell
    // "missing" from "empty".
    EXPECT_TRUE(result->faturaNo().isEmpty());
    EXPECT_FALSE(result->faturaNo_Specified());
    EXPECT_TRUE(result->faturaUUID_Specified());
    EXPECT_EQ(result->durumKodu, 1300);
    EXPECT_EQ(result->durumAciklamasi(), QStringLiteral("Kabul edildi"));
}

TEST_F(WSDLLinkEntTest, AUblInvoiceTravelsAsItsTreeOrAsBase64)
{
    const QByteArray xml = ublInvoice();
    // Parses the serialised invoice back into nodes, so the proxy receives elements to write
    // rather than a string.
    soap::XmlData document({soap::XmlNode::parse(xml)});

    stub.server.answer(answer("sendUBLDocument", "<sendUBLDocumentResult>OK-2</sendUBLDocumentResult>"));
    EXPECT_EQ(link.sendUBLDocument(&document), QStringLiteral("OK-2"));
    EXPECT_EQ(stub.lastAction(), "\"http://link.invalid/sendUBLDocument\"");
    const QByteArray tree = stub.server.lastRequest().body;
    // Cutting from "<Invoice" drops anything before the root element, such as an XML declaration,
    // which is not allowed in the middle of another document.
    EXPECT_TRUE(
        xmlEquivalent(tree, envelope("<sendUBLDocument xmlns=\"http://link.invalid/\"><xmlBelge>" +
                                     xml.mid(xml.indexOf("<Invoice")) + "</xmlBelge></sendUBLDocument>")));
    // An escaped "<" would mean the invoice had been written as text content instead of as child
    // elements.
    EXPECT_FALSE(tree.contains("&lt;")) << tree.toStdString();

    stub.server.answer(
        answer("sendUBLDocument64", "<sendUBLDocument64Result>OK-3</sendUBLDocument64Result>"));
    // Base64 output is pure ASCII, so the Latin-1 conversion loses nothing. This form encodes all
    // the bytes, including whatever precedes the root element that the tree form leaves out.
    EXPECT_EQ(link.sendUBLDocument64(QString::fromLatin1(xml.toBase64())), QStringLiteral("OK-3"));
    EXPECT_TRUE(xmlEquivalent(stub.server.lastRequest().body,
                              envelope("<sendUBLDocument64 xmlns=\"http://link.invalid/\"><base64Belge>" +
                                       xml.toBase64() + "</base64Belge></sendUBLDocument64>")));
}

TEST_F(WSDLLinkEntTest, BadAnswersAreRefused)
{
    // The argument is an arbitrary short text; the test is about how answers are handled, not
    // about what is asked.
    einvoicetest::expectBadAnswersRefused(
        stub.server, [&] { link.getResponse(QStringLiteral("u")); }, "");
}

TEST(WSDLLinkEntContract, RegistrationFollowsTheContract)
{
    // The bindings are shared across the process, so an entry left by the tests above is removed
    // before registering with default settings.
    soap::Bindings::instance().remove(Unit);
    WSDLLinkEnt::RegisterWSDLLinkEnt({});
    const soap::Binding& binding = soap::Bindings::instance().get(Unit);
    EXPECT_EQ(einvoicetest::operationNames(WSDLLinkEnt::LinkEntServSoap::soapInterface()),
              QStringList({"sendDocument64", "sendDocument", "sendDocument64Direct", "sendDocumentDirect",
                           "sendUBLDocument64", "sendUBLDocument", "sendUBLDocument64Direct",
                           "sendUBLDocumentDirect", "getResponse"}));
    const soap::InterfaceRegistration* iface =
        binding.interfaces().find(WSDLLinkEnt::LinkEntServSoap::soapInterface());
    ASSERT_TRUE(iface);
    for (const soap::OperationRegistration& op : iface->operations) {
        // The result element's name follows from the operation: getResponse must answer with
        // getResponseResult.
        EXPECT_EQ(op.returnName, op.xmlName + QStringLiteral("Result"));
        // The comparison is exact, so a return value that were also nillable would fail here.
        EXPECT_EQ(op.returnFlags, unsigned(soap::Optional));
    }
    // XmlData is a general type from the SOAP layer; this binding gives it the element name and
    // namespace under which the invoice tree is sent.
    const soap::TypeRegistration* raw = binding.types().find(soap::typeOf<soap::XmlData>());
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->xmlName, QStringLiteral("xmlBelge"));
    EXPECT_EQ(raw->ns, QStringLiteral("http://link.invalid/"));
}
