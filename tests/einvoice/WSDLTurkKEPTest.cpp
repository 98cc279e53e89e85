/*
 * Exercises the WSDLTurkKEP SOAP proxy against a stub server, with no real service involved. A
 * fixture test queues a canned answer, makes one proxy call, then checks both the parsed return
 * value and the request body the stub received. The tests under WSDLTurkKEPContract skip the
 * server: they write objects straight through the binding or inspect the registered operations.
 * Both kinds share the process-wide soap::Bindings registry under the same unit name, so
 * registration has to come before any lookup there.
 */
#include "einvoice/WSDLTurkKEP.h"

#include "ContractTestSupport.h"
#include "platform/soap/message/Document.h"
#include "support/XmlCompare.h"

#include <gtest/gtest.h>

using einvoicetest::envelope;
using testsupport::xmlEquivalent;

namespace {

// Serves two lookups: the fixture loader takes it to find the XML files, and soap::Bindings takes
// it to find the binding. It must therefore stay equal to the name that RegisterWSDLTurkKEP
// registers under.
const QString Unit = QStringLiteral("WSDLTurkKEP");
const QString Service = QStringLiteral("http://tempuri.org/");

QByteArray fixture(const char* name)
{
    return einvoicetest::fixture(Unit, QString::fromUtf8(name));
}

// Wraps a result fragment in the operation's response element. With the default argument,
// answer("TaslakFaturaOnayla") gives a TaslakFaturaOnaylaResponse element with nothing inside,
// which is the answer a procedure without a return value gets.
QByteArray answer(const char* operation, const QByteArray& result = {})
{
    // The conversion to QByteArray makes the + signs below concatenate; a string literal and a
    // const char* cannot be added.
    const QByteArray op(operation);
    return envelope("<" + op + "Response xmlns=\"http://tempuri.org/\">" + result + "</" + op + "Response>");
}

// Callers keep the returned value in a named variable, because the date parameters of
// GidenFaturaAra are passed by address.
soap::XsDateTime at(const char* text)
{
    return soap::XsDateTime(QString::fromUtf8(text));
}

} // namespace

class WSDLTurkKEPTest : public testing::Test
{
protected:
    // Must stay declared above turkKep: members are initialised in declaration order, and the
    // reference below binds to the proxy this object holds.
    einvoicetest::StubbedProxy<WSDLTurkKEP::EFaturaEntegrasyon2Soap> stub{Unit,
                                                                          &WSDLTurkKEP::RegisterWSDLTurkKEP};
    WSDLTurkKEP::EFaturaEntegrasyon2Soap& turkKep = *stub.proxy;
};

// Follows a token from the login answer into the next request. The bodies that reach the server
// are compared with the real password and token in place, while the monitored copies of the same
// traffic must contain neither.
TEST_F(WSDLTurkKEPTest, OturumAcAndATokenCallHideThePasswordAndTheTokenBothWays)
{
    stub.server.answer(fixture("OturumAc.response.xml"));
    const QString token = turkKep.OturumAc(QStringLiteral("otel.kullanici"), QStringLiteral("Gizli.Sifre1"));
    EXPECT_EQ(token, QStringLiteral("TK-9c1e-token"));
    EXPECT_EQ(stub.lastAction(), "\"http://tempuri.org/OturumAc\"");
    EXPECT_TRUE(xmlEquivalent(stub.server.lastRequest().body, fixture("OturumAc.request.xml")));

    stub.server.answer(answer("EFaturaKalanKontorSorgula",
                              "<EFaturaKalanKontorSorgulaResult>1500</EFaturaKalanKontorSorgulaResult>"));
    EXPECT_EQ(turkKep.EFaturaKalanKontorSorgula(token), 1500);
    EXPECT_TRUE(xmlEquivalent(stub.server.lastRequest().body,
                              envelope("<EFaturaKalanKontorSorgula xmlns=\"http://tempuri.org/\">"
                                       "<token>TK-9c1e-token</token></EFaturaKalanKontorSorgula>")));

    // Two calls leave four monitored texts, a request and an answer for each. The fatal check also
    // protects the access to index 3 further down.
    ASSERT_EQ(stub.monitored.size(), 4);
    for (const QString& text : stub.monitored) {
        EXPECT_FALSE(text.contains(QStringLiteral("Gizli.Sifre1"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("TK-9c1e-token"))) << text.toStdString();
    }
    // Index 3 is the answer to the second call. Finding 1500 there shows that hiding the secrets
    // leaves the rest of the text readable, so an empty or fully blanked text would not pass.
    EXPECT_TRUE(stub.monitored[3].contains(QStringLiteral("1500")));
}

// Covers a search with both date limits given and a result list of two invoices. The first invoice
// is checked for nested lists, enumerations and members without a value, the second for the
// members that differ from it.
TEST_F(WSDLTurkKEPTest, GidenFaturaAraReadsTwoInvoices)
{
    stub.server.answer(fixture("GidenFaturaAra.response.xml"));
    const auto from = at("2024-03-01T00:00:00");
    const auto to = at("2024-03-31T23:59:59");
    const WSDLTurkKEP::ArrayOfInvoice invoices =
        turkKep.GidenFaturaAra(QStringLiteral("TK-9c1e-token"), 0, QStringLiteral("9876543210"), &from, &to);

    EXPECT_EQ(stub.lastAction(), "\"http://tempuri.org/GidenFaturaAra\"");
    EXPECT_TRUE(xmlEquivalent(stub.server.lastRequest().body, fixture("GidenFaturaAra.request.xml")));
    // Fatal on purpose: the elements are dereferenced by index right after, and a shorter list
    // would make that undefined behaviour. The size checks on Lines and the check on
    // InternetDetail play the same part.
    ASSERT_EQ(invoices.size(), 2u);
    const WSDLTurkKEP::Invoice& first = *invoices[0];
    EXPECT_EQ(first.InvoiceId, 1001);
    EXPECT_EQ(first.NoteList(), einvoicetest::texts<WSDLTurkKEP::ArrayOfString>(
                                    {QStringLiteral("Konaklama bedeli"), QStringLiteral("Oda 204")}));
    ASSERT_EQ(first.Lines().size(), 1u);
    EXPECT_EQ(first.Lines()[0]->QuantityType, WSDLTurkKEP::QuantityType::Set_);
    // This member is text, not a bool, so the comparison is with the string "false".
    EXPECT_EQ(first.Lines()[0]->AllowanceChargeIndicator(), QStringLiteral("false"));
    // Amounts and dates are compared through text(), so the written form has to survive reading:
    // 500.00 keeps its two decimals and would not match 500 or 500.0.
    EXPECT_EQ(first.Lines()[0]->ItemPrice->text(), QStringLiteral("500.00"));
    // Members that may lack a value test as false when they have none. IssueTime and PenaltyAmount
    // are empty here, while IssueDate and TotalPayableAmount hold values and may be dereferenced.
    EXPECT_FALSE(first.IssueTime);
    EXPECT_EQ(first.IssueDate->text(), QStringLiteral("2024-03-15T00:00:00"));
    EXPECT_EQ(first.Profile, WSDLTurkKEP::Profile::TICARIFATURA);
    EXPECT_EQ(first.DocumentCurrency, WSDLTurkKEP::CurrencyType::TurkishLira);
    EXPECT_EQ(first.TotalPayableAmount->text(), QStringLiteral("1180.00"));
    EXPECT_FALSE(first.PenaltyAmount);
    EXPECT_EQ(first.Status, 3);
    const WSDLTurkKEP::Invoice& second = *invoices[1];
    EXPECT_TRUE(second.Archived);
    EXPECT_EQ(second.InvoiceType, WSDLTurkKEP::InvoiceType::IADE);
    ASSERT_TRUE(second.InternetDetail());
    EXPECT_EQ(second.InternetDetail()->DeliveryTaxNo, 1234567890);
}

// The returned number 9876543210123 is far above 4294967295, the largest 32-bit value, so a result
// cut to 32 bits anywhere on the way would fail. The invoice is left as constructed, which lets
// the request be built from the same fixture as the fresh invoice in EdgeCasesOfTheMessages.
TEST_F(WSDLTurkKEPTest, FaturaGonderReturnsALongAndWritesTheInvoiceWhole)
{
    stub.server.answer(answer("FaturaGonder", "<FaturaGonderResult>9876543210123</FaturaGonderResult>"));
    WSDLTurkKEP::Invoice invoice;
    EXPECT_EQ(turkKep.FaturaGonder(QStringLiteral("TK"), &invoice, true), Q_INT64_C(9876543210123));
    EXPECT_TRUE(xmlEquivalent(stub.server.lastRequest().body,
                              envelope("<FaturaGonder xmlns=\"http://tempuri.org/\"><token>TK</token>" +
                                       fixture("FreshInvoice.xml")
                                           .replace("<Invoice ", "<invoice ")
                                           .replace("</Invoice>", "</invoice>") +
                                       "<isDraft>true</isDraft></FaturaGonder>")));
}

// The fixture pins the element names and order of all five arguments. The password is looked for
// just in the first monitored text, the request, since the answer holds nothing but true.
TEST_F(WSDLTurkKEPTest, SendMailSendsToAsTo)
{
    stub.server.answer(answer("SendMail", "<SendMailResult>true</SendMailResult>"));
    EXPECT_TRUE(turkKep.SendMail(QStringLiteral("otel.kullanici"), QStringLiteral("Gizli.Sifre1"),
                                 QStringLiteral("muhasebe@firma.com.tr"), QStringLiteral("Fatura"),
                                 QStringLiteral("Faturanız ektedir.")));
    EXPECT_TRUE(xmlEquivalent(stub.server.lastRequest().body, fixture("SendMail.request.xml")));
    EXPECT_FALSE(stub.monitored[0].contains(QStringLiteral("Gizli.Sifre1")));
}

// The response element has no result child, and the call must still return normally.
// RegistrationFollowsTheContract checks the other side of this: the operation is registered
// without method info.
TEST_F(WSDLTurkKEPTest, AProcedureTakesAnEmptyAnswer)
{
    stub.server.answer(answer("TaslakFaturaOnayla"));
    turkKep.TaslakFaturaOnayla(QStringLiteral("TK"), 1001);
    EXPECT_EQ(stub.lastAction(), "\"http://tempuri.org/TaslakFaturaOnayla\"");
    EXPECT_TRUE(xmlEquivalent(stub.server.lastRequest().body,
                              envelope("<TaslakFaturaOnayla xmlns=\"http://tempuri.org/\"><token>TK</token>"
                                       "<faturaNo>1001</faturaNo></TaslakFaturaOnayla>")));
}

// Items of a list result carry an element name that depends on the operation: string, CrmInvoice
// and so on. Two lists are read through the proxy, then the item names of nine operations are
// compared in the registration, which covers those that are not called here.
TEST_F(WSDLTurkKEPTest, ListResultsReadTheirItemNames)
{
    stub.server.answer(answer("EtiketGetir", "<EtiketGetirResult><string>urn:mail:a@b</string>"
                                             "<string>urn:mail:c@d</string></EtiketGetirResult>"));
    EXPECT_EQ(turkKep.EtiketGetir(QStringLiteral("TK"), QStringLiteral("1")).size(), 2);
    stub.server.answer(
        answer("GetCreditInvoiceTotal",
               "<GetCreditInvoiceTotalResult><CrmInvoice><No>1</No><Organization>2</Organization>"
               "<EInvoiceIncomingCount>3</EInvoiceIncomingCount><EInvoiceOutgoingCount>4"
               "</EInvoiceOutgoingCount><EArchiveInvoiceCount>5</EArchiveInvoiceCount>"
               "<TotalInvoiceCredit>6</TotalInvoiceCredit><TotalEArchiveCredit>7</TotalEArchiveCredit>"
               "</CrmInvoice></GetCreditInvoiceTotalResult>"));
    const auto credits =
        turkKep.GetCreditInvoiceTotal(QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("1"));
    ASSERT_EQ(credits.size(), 1u);
    // The seven elements hold the distinct values 1 to 7, so 7 shows that this member was filled
    // from its own element and not from a neighbour.
    EXPECT_EQ(credits[0]->TotalEArchiveCredit, 7);
    const soap::InterfaceRegistration* iface = soap::Bindings::instance().get(Unit).interfaces().find(
        WSDLTurkKEP::EFaturaEntegrasyon2Soap::soapInterface());
    struct Case
    {
        const char* operation;
        const char* item;
    } cases[] = {{"KayitliMukellefListele", "EFaturaMukellef"},
                 {"EtiketGetir", "string"},
                 {"GidenFaturaTumZarflar", "string"},
                 {"GelenFaturaTumZarflar", "string"},
                 {"GetCreditInvoiceTotal", "CrmInvoice"},
                 {"EBaseGetCreditInvoiceTotal", "CrmInvoice"},
                 {"GidenFaturaAra", "Invoice"},
                 {"YeniGelenFaturalariListele", "Invoice"},
                 {"onayBekleyenGelenFaturaListeleByTarih", "Invoice"}};
    for (const Case& c : cases)
        EXPECT_EQ(iface->operation(QString::fromUtf8(c.operation))->result.itemName,
                  QString::fromUtf8(c.item))
            << c.operation;
}

// FaturaGonder returns a plain number, so an answer whose response element lacks
// FaturaGonderResult leaves nothing to return. That element is passed as the last argument, in
// contrast to the procedure above, for which the same shape is valid.
TEST_F(WSDLTurkKEPTest, BadAnswersAreRefused)
{
    WSDLTurkKEP::Invoice invoice;
    einvoicetest::expectBadAnswersRefused(
        stub.server, [&] { turkKep.FaturaGonder(QStringLiteral("TK"), &invoice, false); },
        "<FaturaGonderResponse xmlns=\"http://tempuri.org/\"/>");
}

// Runs without the fixture class, so it registers the unit itself before asking for the binding.
// Each object is written as a document root in the service namespace and compared with the full
// expected XML, which also catches members written when they should be left out.
TEST(WSDLTurkKEPContract, EdgeCasesOfTheMessages)
{
    WSDLTurkKEP::RegisterWSDLTurkKEP({});
    const soap::Binding& binding = soap::Bindings::instance().get(Unit);
    const auto write = [&](const soap::Remotable& obj, const char* name) {
        return soap::writeDocument(binding, obj, Service, QString::fromUtf8(name));
    };
    WSDLTurkKEP::Document document;
    document.setName_(QStringLiteral("ek.pdf"));
    document.setExtention(QStringLiteral("pdf"));
    WSDLTurkKEP::ExtraIdentity identity;
    WSDLTurkKEP::Party party;
    // A Party owns another Party as its agent. The agent is filled first because the move hands
    // over ownership and leaves this pointer null.
    auto agent = std::make_unique<WSDLTurkKEP::Party>();
    agent->setName_(QStringLiteral("Acente"));
    agent->PartyType = WSDLTurkKEP::PartyType::Kamu;
    party.setAgentParty(std::move(agent));
    WSDLTurkKEP::InternetDetail detail;
    WSDLTurkKEP::ExportLine line;
    line.Country = 90;
    line.DeliveryTerms = WSDLTurkKEP::DeliveryTerms::FOB;
    // The documents are written while this array is being initialised, so every object has to be
    // complete before this point; later changes to them would not show in the rows.
    struct Case
    {
        const char* name;
        QByteArray written;
        QByteArray expected;
    } cases[] = {
        {"a fresh invoice writes its required members and nil for the nillable ones",
         write(WSDLTurkKEP::Invoice(), "Invoice"), fixture("FreshInvoice.xml")},
        {"Name_ travels as Name", write(document, "Document"),
         "<Document xmlns=\"http://tempuri.org/\"><Name>ek.pdf</Name><Extention>pdf</Extention></Document>"},
        {"Type_ travels as Type", write(identity, "ExtraIdentity"),
         "<ExtraIdentity xmlns=\"http://tempuri.org/\"><Type>None</Type></ExtraIdentity>"},
        {"a party holds its agent party", write(party, "Party"),
         "<Party xmlns=\"http://tempuri.org/\"><IsPerson>false</IsPerson><PartyType>None</PartyType>"
         "<AgentParty><Name>Acente</Name><IsPerson>false</IsPerson><PartyType>Kamu</PartyType></AgentParty></"
         "Party>"},
        {"an unset send date travels as nil, an unset tax number as 0", write(detail, "InternetDetail"),
         "<InternetDetail xmlns=\"http://tempuri.org/\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
         "<PaymentMethod>0</PaymentMethod><SendDate xsi:nil=\"true\"/><DeliveryTaxNo>0</DeliveryTaxNo>"
         "</InternetDetail>"},
        {"the country of an export line is a number", write(line, "ExportLine"),
         "<ExportLine xmlns=\"http://tempuri.org/\"><TransportMode>TransportModeNotSpecified</TransportMode>"
         "<DeliveryTerms>FOB</DeliveryTerms><Country>90</Country></ExportLine>"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(xmlEquivalent(c.written, c.expected)) << c.name;
}

TEST(WSDLTurkKEPContract, RegistrationFollowsTheContract)
{
    // Drops whatever an earlier test registered under this unit, so the checks below see the
    // result of the single registration that follows.
    soap::Bindings::instance().remove(Unit);
    WSDLTurkKEP::RegisterWSDLTurkKEP({});
    // List equality is positional: an operation that is moved fails the test just as one that is
    // missing, added or renamed does.
    EXPECT_EQ(einvoicetest::operationNames(WSDLTurkKEP::EFaturaEntegrasyon2Soap::soapInterface()),
              QStringList({"eAarsivRaporHazirla",
                           "OturumAc",
                           "KayitliMukellefListele",
                           "EtiketGetir",
                           "SendMail",
                           "GetCreditInvoiceTotal",
                           "EArsivKalanKontorSorgula",
                           "EFaturaKalanKontorSorgula",
                           "BayiKontorSorgula",
                           "FaturaGonder",
                           "UBLFaturaGonder",
                           "UBLFaturaGonder2",
                           "GidenFaturaDurumSorgula",
                           "GidenFaturaDurumSorgula2",
                           "GidenFaturaOku",
                           "GidenFaturaOkuByUUID",
                           "GidenFaturaOkuNoContent",
                           "GidenFaturaOkuByUUIDNoContent",
                           "GidenFaturaUblGetirByUUID",
                           "GidenFaturaAra",
                           "TaslakFaturaAra",
                           "TaslakFaturaOnayla",
                           "GidenFaturaPdfAl",
                           "GidenFaturaHtmlAl",
                           "GidenFaturaTumZarflar",
                           "EarsivImzaliPdfAl",
                           "EarsivImzaliPdfAlByUUID",
                           "EarsivFaturaIptalEt",
                           "EarsivFaturaIptalEtByUUID",
                           "TaslakFaturaIptalEt",
                           "YeniGelenFaturaYanitlariListele",
                           "YeniGelenFaturaYanitlariAlindiByUUID",
                           "GidenFaturaOkuByInvoiceRef",
                           "GidenFaturaOkuByErpRef",
                           "GidenFaturaPdfAlByErpRefInvoiceRef",
                           "GidenFaturaArsiveGonder",
                           "GidenFaturaArsivdenGeriAl",
                           "TaslakFaturaOnaylaByUUID",
                           "TaslakFaturaIptalEtByUUID",
                           "UBLFaturaGonder3",
                           "OnayBekleyenGelenFaturaListele",
                           "onayBekleyenGelenFaturaListeleByTarih",
                           "GelenFaturaOku",
                           "GelenFaturaUblGetirByUUID",
                           "GelenFaturaOkuByUUID",
                           "GelenFaturaYanitla",
                           "GelenFaturaAra",
                           "GelenFaturaAra2",
                           "GelenFaturaPdfAl",
                           "GelenFaturaHtmlAl",
                           "GelenFaturaTumZarflar",
                           "YeniGelenFaturalariListele",
                           "YeniGelenFaturaAlindiByUUID",
                           "YeniGelenFaturaAlindiByFaturaNoVkn",
                           "GelenFaturaArsiveGonder",
                           "GelenFaturaArsivdenGeriAl",
                           "EBaseGetCreditInvoiceTotal",
                           "GelenFaturaAraByIssueDate"}));
    const soap::InterfaceRegistration* iface = soap::Bindings::instance().get(Unit).interfaces().find(
        WSDLTurkKEP::EFaturaEntegrasyon2Soap::soapInterface());
    ASSERT_TRUE(iface);
    int required = 0;
    for (const soap::OperationRegistration& op : iface->operations)
        if (op.hasMethodInfo && !(op.returnFlags & soap::Optional)) ++required;
    EXPECT_EQ(required, 5);
    EXPECT_FALSE(iface->operation(QStringLiteral("TaslakFaturaOnayla"))->hasMethodInfo);
}
