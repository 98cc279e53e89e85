/*
 * Exercises a SOAP client against a stubbed server and checks both directions of the traffic.
 * Builder functions assemble object graphs, the proxy writes them as a request, and the tests
 * compare the sent body and action with fixtures or inline XML before reading the typed answer.
 * The canned answer has to be set before the proxy call, because the call consumes it. The last
 * two tests need no server: they register the contract in the process-wide bindings table and look
 * at written documents or at the registration itself.
 */
#include "einvoice/WSDLIngBank.h"

#include "ContractTestSupport.h"
#include "platform/soap/message/Document.h"
#include "support/XmlCompare.h"

#include <gtest/gtest.h>

using einvoicetest::envelope;
using testsupport::xmlEquivalent;
using namespace WSDLIngBank;

namespace {

// Key for the fixtures, for the stubbed proxy and for the lookup in soap::Bindings, so it has to
// match the name under which RegisterWSDLIngBank registers.
const QString Unit = QStringLiteral("WSDLIngBank");
// The single slash after "http:" belongs to the contract. XML namespaces are compared as plain
// strings, so a form with two slashes would name a different namespace and the messages would no
// longer match.
const QString Service = QStringLiteral("http:/einvoice.invalid/eInvoice/");

QByteArray fixture(const char* name)
{
    return einvoicetest::fixture(Unit, QString::fromUtf8(name));
}

// Takes text rather than a double, so no binary rounding can enter a value such as 180.00.
std::unique_ptr<soap::XsDecimal> dec(const char* text)
{
    return std::make_unique<soap::XsDecimal>(QString::fromUtf8(text));
}

// The currency is fixed to TRY. It is a plain field with no "set" mark: an amount without a
// currency still writes currencyID="", as the edge case table below expects.
std::unique_ptr<AmountType> amount(const char* value)
{
    auto a = std::make_unique<AmountType>();
    a->Text = dec(value);
    a->currencyID = QStringLiteral("TRY");
    return a;
}

// A null scheme skips the setter, which keeps schemeID out of the XML. An empty string would still
// call the setter, so it is not a substitute for null.
std::unique_ptr<IDType> id(const char* text, const char* scheme)
{
    auto i = std::make_unique<IDType>();
    i->Text = QString::fromUtf8(text);
    if (scheme) i->setschemeID(QString::fromUtf8(scheme));
    return i;
}

// The callers pass Turkish letters as UTF-8 bytes, hence fromUtf8; a Latin-1 conversion would
// split a letter such as "ş" into two characters.
std::unique_ptr<PostalAddressType> address(const char* district, const char* city)
{
    auto a = std::make_unique<PostalAddressType>();
    a->CitySubdivisionName = QString::fromUtf8(district);
    a->CityName = QString::fromUtf8(city);
    a->Country = QStringLiteral("Türkiye");
    return a;
}

// The caller names Identification because the party lists hold PartyIdentification and the agent's
// list holds PartyIdentification2, while Array is deduced. One entry is appended and then filled
// through back(), so earlier entries stay untouched.
template <class Identification, class Array>
void identify(Array& list, const char* number, const char* scheme)
{
    list.push_back(std::make_unique<Identification>());
    list.back()->ID = id(number, scheme);
}

std::unique_ptr<PartyType> supplier()
{
    auto p = std::make_unique<PartyType>();
    identify<PartyIdentification>(p->PartyIdentification, "1234567890", "VKN");
    p->setPartyName(QStringLiteral("Otel A.Ş."));
    p->PostalAddress = address("Muratpaşa", "Antalya");
    auto contact = std::make_unique<Contact>();
    contact->setElectronicMail(QStringLiteral("muhasebe@otel.com.tr"));
    p->setContact(std::move(contact));
    // The supplier's person is a Person2, the agent's person in customer() is a Person. They are
    // separate C++ classes, and Person2 is registered under the XML name "Person", so swapping
    // them does not compile even though the element name is the same.
    auto person = std::make_unique<Person2>();
    person->FirstName = QStringLiteral("Ayşe");
    person->FamilyName = QStringLiteral("Yılmaz");
    p->setPerson(std::move(person));
    return p;
}

// Unlike supplier(), the party itself gets no name, contact or person. Contact and person sit on
// the nested AgentParty instead, which brings the agent's own classes into the request.
std::unique_ptr<PartyType> customer()
{
    auto p = std::make_unique<PartyType>();
    identify<PartyIdentification>(p->PartyIdentification, "9876543210", "VKN");
    p->PostalAddress = address("Çankaya", "Ankara");
    auto agent = std::make_unique<AgentParty>();
    // The null scheme gives the request an identification without schemeID beside the two that
    // carry "VKN".
    identify<PartyIdentification2>(agent->PartyIdentification, "5555555555", nullptr);
    agent->PostalAddress = address("Konak", "İzmir");
    auto contact = std::make_unique<Contact2>();
    contact->setTelephone(QStringLiteral("02320000000"));
    agent->setContact(std::move(contact));
    auto person = std::make_unique<Person>();
    person->FirstName = QStringLiteral("Mehmet");
    person->FamilyName = QStringLiteral("Demir");
    agent->setPerson(std::move(person));
    p->setAgentParty(std::move(agent));
    return p;
}

// The figures agree with one another: a line of 1000.00 at 18 percent gives 180.00 tax, and
// 1000.00 + 180.00 gives the 1180.00 payable. The first test compares the result with
// sendInvoiceList.request.xml, so a value changed here has to change in that fixture too.
std::unique_ptr<InvoiceType> fullInvoice()
{
    auto inv = std::make_unique<InvoiceType>();
    // Optional members are filled through setters, which also record that the member is present;
    // members such as ProfileID are plain fields and are written even when empty.
    inv->setUUID(QStringLiteral("a1b2c3d4-0000-4000-8000-000000000001"));
    inv->setID(QStringLiteral("ING2024000000001"));
    inv->ProfileID = QStringLiteral("TEMELFATURA");
    inv->IssueDate = std::make_unique<soap::XsDate>(QStringLiteral("2024-03-15"));
    inv->InvoiceTypeCode = QStringLiteral("SATIS");
    inv->setNote(einvoicetest::texts<Array_Of_string>({QStringLiteral("Oda 204")}));
    inv->DocumentCurrencyCode = QStringLiteral("TRY");
    inv->LineCountNumeric = dec("1");
    inv->AccountingSupplierParty = supplier();
    inv->AccountingCustomerParty = customer();

    auto tax = std::make_unique<TaxTotalType>();
    tax->TaxAmount = amount("180.00");
    tax->TaxSubTotal.push_back(std::make_unique<TaxSubTotal>());
    // Refers to the heap object owned by the list's unique_ptr, so it stays valid when tax is
    // moved into the invoice later.
    TaxSubTotal& sub = *tax->TaxSubTotal.back();
    sub.TaxAmount = amount("180.00");
    sub.setPercent(dec("18"));
    sub.TaxCategory = std::make_unique<TaxCategory>();
    sub.TaxCategory->TaxScheme = std::make_unique<TaxSchemeType>();
    sub.TaxCategory->TaxScheme->setName_(QStringLiteral("KDV"));
    sub.TaxCategory->TaxScheme->setTaxTypeCode(QStringLiteral("0015"));
    inv->TaxTotal.push_back(std::move(tax));

    inv->LegalMonetaryTotal = std::make_unique<LegalMonetaryTotal>();
    inv->LegalMonetaryTotal->LineExtensionAmount = amount("1000.00");
    inv->LegalMonetaryTotal->TaxExclusiveAmount = amount("1000.00");
    inv->LegalMonetaryTotal->TaxInclusiveAmount = amount("1180.00");
    inv->LegalMonetaryTotal->PayableAmount = amount("1180.00");

    auto line = std::make_unique<InvoiceLine>();
    line->ID = QStringLiteral("1");
    line->InvoicedQuantity = std::make_unique<QuantityType>();
    line->InvoicedQuantity->Text = dec("1");
    line->InvoicedQuantity->unitCode = QStringLiteral("C62");
    line->LineExtensionAmount = amount("1000.00");
    line->Item = std::make_unique<Item>();
    line->Item->Name_ = QStringLiteral("Konaklama");
    line->Price = std::make_unique<Price>();
    line->Price->PriceAmount = amount("1000.00");
    inv->InvoiceLine.push_back(std::move(line));

    auto extensions = std::make_unique<Extensions>();
    extensions->setCustInvID(QStringLiteral("OTL-1"));
    // An explicit false is not the same as leaving the flag alone: it writes
    // <IsOnBehalf>false</IsOnBehalf>, while an untouched flag writes nothing.
    extensions->setIsOnBehalf(false);
    inv->setExtensions(std::move(extensions));
    return inv;
}

// Just the two identifiers vary between items. The remaining values are repeated in
// getInvoiceStatus.request.xml and have to stay in step with it.
std::unique_ptr<InvoiceStatusRequestType> statusRequest(const char* uuid, const char* custInvId)
{
    auto r = std::make_unique<InvoiceStatusRequestType>();
    r->UUID = QString::fromUtf8(uuid);
    r->CustInvID = QString::fromUtf8(custInvId);
    r->Identifier = QStringLiteral("urn:mail:defaultgb@otel.com.tr");
    r->VKN_TCKN = QStringLiteral("1234567890");
    r->Type_ = QStringLiteral("OUTBOUND");
    return r;
}

} // namespace

class WSDLIngBankTest : public testing::Test
{
protected:
    einvoicetest::StubbedProxy<ClientEInvoiceServicesPort> stub{Unit, &RegisterWSDLIngBank};
    // Bound to the proxy owned by stub, so stub has to be declared first: members are initialised
    // in declaration order. GoogleTest builds a new fixture object for each test, so no answer or
    // recorded request carries over.
    ClientEInvoiceServicesPort& ing = *stub.proxy;
};

// The request type is itself the list of invoices, so it is filled with push_back and passed
// directly, with no wrapper object around it.
TEST_F(WSDLIngBankTest, SendInvoiceListSendsTwoInvoicesInTheOneSlashNamespace)
{
    stub.server.answer(fixture("sendInvoiceList.response.xml"));
    sendInvoiceListRequest invoices;
    invoices.push_back(fullInvoice());
    // The second invoice sets three fields and nothing else, which puts a nearly empty invoice
    // next to the full one in the same message.
    invoices.push_back(std::make_unique<InvoiceType>());
    invoices.back()->ProfileID = QStringLiteral("TEMELFATURA");
    invoices.back()->InvoiceTypeCode = QStringLiteral("IADE");
    invoices.back()->DocumentCurrencyCode = QStringLiteral("EUR");

    const sendInvoiceListResponse answers = ing.sendInvoiceList(invoices);
    // The quotes are part of the SOAPAction header value, hence the escaped ones inside the
    // expected string.
    EXPECT_EQ(stub.lastAction(), "\"sendInvoiceList\"");
    const QByteArray body = stub.server.lastRequest().body;
    EXPECT_TRUE(xmlEquivalent(body, fixture("sendInvoiceList.request.xml")));
    // The raw bytes are searched in addition to the XML comparison, with the surrounding quotes
    // included, to pin the exact spelling of the namespace.
    EXPECT_TRUE(body.contains("\"http:/einvoice.invalid/eInvoice/\"")) << body.toStdString();
    EXPECT_FALSE(body.contains("http://einvoice.invalid")) << body.toStdString();
    // ASSERT stops the test here, since answers[1] would be out of range on a shorter list.
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1]->ID, QStringLiteral("ING2024000000002"));
    EXPECT_EQ(answers[1]->CustInvID, QStringLiteral("OTL-2"));
}

TEST_F(WSDLIngBankTest, GetInvoiceStatusSendsTwoItemsAndReadsTheirAnswers)
{
    stub.server.answer(fixture("getInvoiceStatus.response.xml"));
    getInvoiceStatusRequest request;
    request.push_back(statusRequest("a1b2c3d4-0000-4000-8000-000000000001", "OTL-1"));
    request.push_back(statusRequest("a1b2c3d4-0000-4000-8000-000000000002", "OTL-2"));

    const getInvoiceStatusResponse statuses = ing.getInvoiceStatus(request);
    EXPECT_EQ(stub.lastAction(), "\"getInvoiceStatus\"");
    EXPECT_TRUE(xmlEquivalent(stub.server.lastRequest().body, fixture("getInvoiceStatus.request.xml")));
    ASSERT_EQ(statuses.size(), 2u);
    EXPECT_EQ(statuses[0]->StatusCode, QStringLiteral("1300"));
    EXPECT_EQ(statuses[1]->StatusDescription, QStringLiteral("İşleniyor"));
    // The text keeps its +03:00 offset; a conversion to UTC would give 07:21 and fail.
    EXPECT_EQ(statuses[1]->StatusDate->text(), QStringLiteral("2024-03-15T10:21:00+03:00"));
}

TEST_F(WSDLIngBankTest, GetInvoiceListReadsInvoicesFromTheInvoiceList)
{
    stub.server.answer(fixture("getInvoiceList.response.xml"));
    getInvoiceListRequest request;
    request.Identifier = QStringLiteral("urn:mail:defaultpk@otel.com.tr");
    request.VKN_TCKN = QStringLiteral("1234567890");
    request.setStatus(QStringLiteral("NEW"));

    // A single request object is passed by pointer and the answer comes back as an owning pointer,
    // in contrast to the list operations above.
    const auto list = ing.getInvoiceList(&request);
    EXPECT_EQ(stub.lastAction(), "\"getInvoiceList\"");
    EXPECT_TRUE(xmlEquivalent(stub.server.lastRequest().body,
                              envelope("<getInvoiceListRequest xmlns=\"http:/einvoice.invalid/eInvoice/\">"
                                       "<Identifier>urn:mail:defaultpk@otel.com.tr</Identifier>"
                                       "<VKN_TCKN>1234567890</VKN_TCKN><Status>NEW</Status>"
                                       "</getInvoiceListRequest>")));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->InvoiceList.size(), 2u);
    const InvoiceType& first = *list->InvoiceList[0];
    // Type descriptions are compared by address, which shows that the item was created as
    // InvoiceType itself and not as some other class.
    EXPECT_EQ(&first.soapTypeInfo(), &InvoiceType::soapType());
    EXPECT_EQ(first.ProfileID, QStringLiteral("TICARIFATURA"));
    EXPECT_EQ(first.Note(), einvoicetest::texts<Array_Of_string>(
                                {QStringLiteral("birinci not"), QStringLiteral("ikinci not")}));
    // Compared as text, so "11.80" would fail although it is the same number.
    EXPECT_EQ(first.LegalMonetaryTotal->PayableAmount->Text->text(), QStringLiteral("11.8"));
    EXPECT_TRUE(list->InvoiceList[1]->CopyIndicator);
    // An absent Note is recognised by its presence mark, not by an empty list.
    EXPECT_FALSE(list->InvoiceList[1]->Note_Specified());
    EXPECT_EQ(list->LastDate->text(), QStringLiteral("2024-03-16T00:00:00Z"));
    EXPECT_EQ(list->Pending, 3);
}

TEST_F(WSDLIngBankTest, AProcessingFaultIsRaisedWithCodeAndMessage)
{
    // Status 500 must not hide the fault: the body has to be read and turned into the typed
    // exception.
    stub.server.answer(fixture("ProcessingFault.response.xml"), 500);
    getUBLRequest request;
    try {
        ing.getUBL(&request);
        // FAIL returns from the test instead of throwing, so the handler below cannot swallow it.
        // An exception of another type leaves the test and is reported as a failure.
        FAIL() << "the fault was not raised";
    } catch (const ProcessingFault& fault) {
        EXPECT_EQ(fault.Code, 401);
        EXPECT_EQ(fault.Message_, QStringLiteral("Yetkisiz kullanıcı"));
        EXPECT_EQ(fault.faultString(), QStringLiteral("Processing error"));
    }
    EXPECT_EQ(stub.lastAction(), "\"getUBL\"");
}

// The last argument is a well-formed answer of another operation in the right namespace, so getUBL
// has to refuse it by its element name.
TEST_F(WSDLIngBankTest, BadAnswersAreRefused)
{
    getUBLRequest request;
    einvoicetest::expectBadAnswersRefused(
        stub.server, [&] { ing.getUBL(&request); },
        "<storeUBLResponse xmlns=\"http:/einvoice.invalid/eInvoice/\"/>");
}

TEST(WSDLIngBankContract, EdgeCasesOfTheMessages)
{
    RegisterWSDLIngBank({});
    const soap::Binding& binding = soap::Bindings::instance().get(Unit);
    const auto write = [&](const soap::Remotable& obj, const char* name) {
        return soap::writeDocument(binding, obj, Service, QString::fromUtf8(name));
    };
    const QByteArray ns = "xmlns=\"http:/einvoice.invalid/eInvoice/\"";

    // The objects are complete before the table is built, because the write calls run while the
    // array is being initialised.
    InvoiceType threeNotes;
    threeNotes.setNote(einvoicetest::texts<Array_Of_string>(
        {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    Extensions unset;
    Extensions onBehalfFalse;
    onBehalfFalse.setIsOnBehalf(false);
    AmountType noCurrency;
    noCurrency.Text = dec("5");
    IDType bareId;
    bareId.Text = QStringLiteral("X");
    EmbeddedDocumentBinaryObjectType binary;
    // Raw bytes go in and base64 comes out: "PDF" is expected as "UERG". mimeCode is left
    // untouched and still appears as an empty attribute.
    binary.Text = QByteArray("PDF");
    binary.setfilename(QStringLiteral("f.pdf"));
    getInvoiceListRequest noDates;
    UserType user;

    struct Case
    {
        const char* name;
        QByteArray written;
        QByteArray expected;
    } cases[] = {
        {"an invoice without notes writes no Note", write(InvoiceType(), "Invoice"),
         "<Invoice " + ns +
             "><ProfileID/><CopyIndicator>false</CopyIndicator><InvoiceTypeCode/>"
             "<DocumentCurrencyCode/></Invoice>"},
        {"three notes travel unwrapped", write(threeNotes, "Invoice"),
         "<Invoice " + ns +
             "><ProfileID/><CopyIndicator>false</CopyIndicator><InvoiceTypeCode/>"
             "<Note>a</Note><Note>b</Note><Note>c</Note><DocumentCurrencyCode/></Invoice>"},
        {"IsOnBehalf never set is left out", write(unset, "Extensions"), "<Extensions " + ns + "/>"},
        {"IsOnBehalf set to false is written", write(onBehalfFalse, "Extensions"),
         "<Extensions " + ns + "><IsOnBehalf>false</IsOnBehalf></Extensions>"},
        {"an amount always writes currencyID", write(noCurrency, "Amount"),
         "<Amount " + ns + " currencyID=\"\">5</Amount>"},
        {"schemeID only when set", write(bareId, "ID"), "<ID " + ns + ">X</ID>"},
        {"a binary object writes the required mimeCode and the set filename", write(binary, "Object"),
         "<Object " + ns + " mimeCode=\"\" filename=\"f.pdf\">UERG</Object>"},
        {"an invoice list request without dates", write(noDates, "getInvoiceListRequest"),
         "<getInvoiceListRequest " + ns + "><Identifier/><VKN_TCKN/></getInvoiceListRequest>"},
        {"Type_ travels as Type", write(user, "User"),
         "<User " + ns + "><Identifier/><Alias/><Title/><Type/></User>"},
    };
    // EXPECT lets the loop go on after a mismatch, and the case name tells which message differed.
    for (const Case& c : cases)
        EXPECT_TRUE(xmlEquivalent(c.written, c.expected)) << c.name;
}

TEST(WSDLIngBankContract, RegistrationFollowsTheContract)
{
    // The bindings table outlives a single test, so an entry left by an earlier one is dropped
    // first and the checks see a fresh registration.
    soap::Bindings::instance().remove(Unit);
    RegisterWSDLIngBank({});
    const soap::Binding& binding = soap::Bindings::instance().get(Unit);
    // QStringList equality includes the order, so moving an operation fails as surely as renaming
    // it.
    EXPECT_EQ(einvoicetest::operationNames(ClientEInvoiceServicesPort::soapInterface()),
              QStringList({"sendInvoiceList", "getInvoiceList", "sendAR", "getInvoiceStatus",
                           "getInvoiceView", "getUserList", "getUBL", "storeUBL"}));
    const soap::InterfaceRegistration* iface =
        binding.interfaces().find(ClientEInvoiceServicesPort::soapInterface());
    ASSERT_TRUE(iface);
    EXPECT_EQ(iface->encoding, QStringLiteral("UTF-8"));
    EXPECT_EQ(iface->ns, Service);
    // An empty item name expects that none is registered for that list; getInvoiceStatus is the
    // one case here that names its parameter items as well as its result items.
    struct Case
    {
        const char* operation;
        const char* parameterItem;
        const char* resultItem;
    } cases[] = {{"sendInvoiceList", "", "InvoiceListResponse"},
                 {"getInvoiceStatus", "InvoiceStatusRequest", "InvoiceStatusResponse"},
                 {"getUserList", "", "User"}};
    for (const Case& c : cases) {
        const soap::OperationRegistration* op = iface->operation(QString::fromUtf8(c.operation));
        EXPECT_FALSE(op->hasMethodInfo) << c.operation;
        EXPECT_EQ(op->params[0].itemName, QString::fromUtf8(c.parameterItem)) << c.operation;
        EXPECT_EQ(op->result.itemName, QString::fromUtf8(c.resultItem)) << c.operation;
    }
    // Request and response wrappers carry LiteralParam, whereas a type nested inside a message,
    // such as InvoiceType, has no options.
    EXPECT_EQ(getUBLRequest().serializeOptions(), soap::LiteralParam);
    EXPECT_EQ(storeUBLResponse().serializeOptions(), soap::LiteralParam);
    EXPECT_EQ(InvoiceType().serializeOptions(), soap::NoOptions);
    // For the list types the options are read from the type registry. The two request lists
    // differ: the invoice list has none, the status list is a literal parameter.
    EXPECT_EQ(binding.types().options(sendInvoiceListRequest::soapType()), soap::NoOptions);
    EXPECT_EQ(binding.types().options(getInvoiceStatusRequest::soapType()), soap::LiteralParam);
    EXPECT_EQ(binding.types().find(Person2::soapType())->xmlName, QStringLiteral("Person"));
    // The string array belongs to the XML Schema namespace rather than to that of the service.
    EXPECT_EQ(binding.types().find(Array_Of_string::soapType())->ns,
              QStringLiteral("http://www.w3.org/2001/XMLSchema"));
}
