/*
 * Builds a complete UBL-TR invoice from small element factories and checks how it is written, read
 * back and validated. The factories feed basicInvoice, which assembles signature, parties, taxes,
 * totals and two lines whose figures agree with each other. The tests then cover a nearly empty
 * invoice, a full round trip through InvoiceToXml and InvoiceFromXml, and validation by outside
 * tools through ublreference. That last test is skipped when the reference data or a tool is
 * absent.
 */
#include "UBLReference.h"
#include "einvoice/UBLTR21.h"

#include "platform/soap/values/XmlNode.h"
#include "support/XmlCompare.h"

#include <gtest/gtest.h>

using namespace UBLTR21;
using testsupport::xmlEquivalent;

namespace {

const QString kDs = QStringLiteral("http://www.w3.org/2000/09/xmldsig#");
// Raw fragments use the ds and xades prefixes without declaring them, so the wrapper element in
// raw() has to bring these declarations or parsing would meet unbound prefixes.
const QByteArray kDsDeclaration = "xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" "
                                  "xmlns:xades=\"http://uri.etsi.org/01903/v1.3.2#\"";

// A basic element with its Text: text, a decimal, a date or time, or an indicator.
template <class T> std::unique_ptr<T> basic(const QString& text)
{
    auto element = std::make_unique<T>();
    using Held = std::decay_t<decltype(element->Text)>;
    // The type of the element's Text member picks the branch at compile time. For a bool only the
    // exact text true gives true, so "1" would give false. Anything else is taken to be a smart
    // pointer, whose pointee is constructed from the text, as with "2024-01-05" for an issue date.
    if constexpr (std::is_same_v<Held, QString>)
        element->Text = text;
    else if constexpr (std::is_same_v<Held, bool>)
        element->Text = text == QLatin1String("true");
    else
        element->Text = std::make_unique<typename Held::element_type>(text);
    return element;
}

template <class T> std::unique_ptr<T> amount(const QString& value)
{
    // Every amount in these invoices is in TRY, which keeps the lines, taxes and totals in one
    // currency.
    auto a = basic<T>(value);
    a->setcurrencyID(QStringLiteral("TRY"));
    return a;
}

std::unique_ptr<ID> schemeId(const QString& scheme, const QString& value)
{
    auto id = basic<ID>(value);
    id->setschemeID(scheme);
    return id;
}

// Raw XML: the fragment's elements as the content of the member's element.
std::unique_ptr<soap::XmlData> raw(const QByteArray& fragment,
                                   std::vector<soap::XmlAttribute> attributes = {})
{
    // A fragment may have several top level elements or none, which is not a well-formed document
    // by itself. The holder supplies the single root; only its children are passed on, so it does
    // not appear in the result.
    const soap::XmlNode holder =
        soap::XmlNode::parse("<holder " + kDsDeclaration + ">" + fragment + "</holder>");
    auto data = std::make_unique<soap::XmlData>(holder.children());
    data->setAttributes(std::move(attributes));
    return data;
}

// The empty fragment leaves an element with no content, whose only data is the Algorithm
// attribute.
std::unique_ptr<soap::XmlData> algorithm(const char* uri)
{
    return raw({}, {{QString(), QStringLiteral("Algorithm"), QString::fromLatin1(uri), {}}});
}

std::unique_ptr<AddressType> address()
{
    auto a = std::make_unique<AddressType>();
    // The CR LF pair is deliberate test data. An XML parser turns a literal CR LF into a single
    // LF, so the carriage return survives only if it is written as a character reference, which
    // the round trip test looks for.
    a->setStreetName(basic<StreetName>(QStringLiteral("Cumhuriyet Cad. No: 1\r\nKat: 2")));
    a->setCitySubdivisionName(basic<CitySubdivisionName>(QStringLiteral("ÇANKAYA")));
    a->setCityName(basic<CityName>(QStringLiteral("ANKARA")));
    auto country = std::make_unique<CountryType>();
    country->setName_(basic<Name_>(QStringLiteral("Türkiye")));
    a->setCountry(std::move(country));
    return a;
}

std::unique_ptr<PartyType> party(const QString& vkn, const QString& name)
{
    auto p = std::make_unique<PartyType>();
    Array_Of_PartyIdentificationType ids;
    ids.push_back(std::make_unique<PartyIdentificationType>());
    ids.back()->setID(schemeId(QStringLiteral("VKN"), vkn));
    p->setPartyIdentification(std::move(ids));
    auto partyName = std::make_unique<PartyNameType>();
    partyName->setName_(basic<Name_>(name));
    p->setPartyName(std::move(partyName));
    p->setPostalAddress(address());
    auto taxScheme = std::make_unique<PartyTaxSchemeType>();
    taxScheme->setTaxScheme(std::make_unique<TaxSchemeType>());
    // The tax scheme is already owned by taxScheme here and is filled in through its getter.
    taxScheme->TaxScheme()->setName_(basic<Name_>(QStringLiteral("Çankaya VD")));
    p->setPartyTaxScheme(std::move(taxScheme));
    return p;
}

// The template covers both the invoice total and the line total, which are different types with
// the same setters. The tax is passed in, not computed, while the rate is fixed at 20, so callers
// must give matching figures: a base of 200.00 needs a tax of 40.00.
template <class Total> std::unique_ptr<Total> vat(const QString& base, const QString& tax)
{
    auto total = std::make_unique<Total>();
    total->setTaxAmount(amount<TaxAmount>(tax));
    auto sub = std::make_unique<TaxSubtotalType>();
    sub->setTaxableAmount(amount<TaxableAmount>(base));
    sub->setTaxAmount(amount<TaxAmount>(tax));
    sub->setPercent(basic<Percent>(QStringLiteral("20")));
    auto category = std::make_unique<TaxCategoryType>();
    auto scheme = std::make_unique<TaxSchemeType>();
    scheme->setName_(basic<Name_>(QStringLiteral("KDV")));
    scheme->setTaxTypeCode(basic<TaxTypeCode>(QStringLiteral("0015")));
    category->setTaxScheme(std::move(scheme));
    sub->setTaxCategory(std::move(category));
    Array_Of_TaxSubtotalType subs;
    subs.push_back(std::move(sub));
    total->setTaxSubtotal(std::move(subs));
    return total;
}

std::unique_ptr<InvoiceLine> line(const char* id, const char* quantity, const char* price, const char* total,
                                  const char* tax, bool withUnitCode)
{
    auto l = std::make_unique<InvoiceLine>();
    l->setID(basic<ID>(QString::fromLatin1(id)));
    auto q = basic<InvoicedQuantity>(QString::fromLatin1(quantity));
    // Leaving out the unit code is the one defect that the schematron test provokes on purpose.
    if (withUnitCode) q->setunitCode(QStringLiteral("C62"));
    l->setInvoicedQuantity(std::move(q));
    l->setLineExtensionAmount(amount<LineExtensionAmount>(QString::fromLatin1(total)));
    l->setTaxTotal(vat<TaxTotalType>(QString::fromLatin1(total), QString::fromLatin1(tax)));
    auto item = std::make_unique<ItemType>();
    item->setName_(basic<Name_>(QStringLiteral("Konaklama %1").arg(QLatin1String(id))));
    l->setItem(std::move(item));
    auto p = std::make_unique<PriceType>();
    p->setPriceAmount(amount<PriceAmount>(QString::fromLatin1(price)));
    l->setPrice(std::move(p));
    return l;
}

// A complete placeholder of the XML signature the integrator puts in.
std::unique_ptr<Signature> signaturePlaceholder()
{
    auto s = std::make_unique<Signature>();
    // This Id is referred to twice with a leading #: by the Target of the qualifying properties
    // below and by the attachment URI in basicInvoice. All three must change together.
    s->setId(QStringLiteral("Signature_FTR2024000000001"));
    auto info = std::make_unique<SignedInfoType>();
    info->setCanonicalizationMethod(algorithm("http://www.w3.org/TR/2001/REC-xml-c14n-20010315"));
    auto method = std::make_unique<SignatureMethodType>();
    method->setAlgorithm(QStringLiteral("http://www.w3.org/2001/04/xmldsig-more#rsa-sha256"));
    info->setSignatureMethod(std::move(method));
    auto reference = std::make_unique<ReferenceType2>();
    reference->setURI(QString());
    ArrayOfTransformType transforms;
    transforms.push_back(algorithm("http://www.w3.org/2000/09/xmldsig#enveloped-signature"));
    reference->setTransforms(std::move(transforms));
    reference->setDigestMethod(algorithm("http://www.w3.org/2001/04/xmlenc#sha256"));
    // A SHA-256 digest is 32 bytes long, which fits the digest method set just above. The bytes
    // are filler and are not computed from the invoice.
    reference->setDigestValue(QByteArray(32, '\0'));
    Array_Of_ReferenceType references;
    references.push_back(std::move(reference));
    info->setReference(std::move(references));
    s->setSignedInfo(std::move(info));
    auto value = std::make_unique<SignatureValueType>();
    value->Text = QByteArray(64, '\x01');
    s->setSignatureValue(std::move(value));
    s->setKeyInfo(raw("<ds:X509Data><ds:X509Certificate>MIIBAA==</ds:X509Certificate></ds:X509Data>"));
    Array_Of_ObjectType objects;
    objects.push_back(
        raw("<xades:QualifyingProperties Target=\"#Signature_FTR2024000000001\"><xades:SignedProperties>"
            "<xades:SignedSignatureProperties><xades:SigningTime>2024-01-05T09:07:03Z</xades:SigningTime>"
            "<xades:SigningCertificate><xades:Cert><xades:CertDigest>"
            "<ds:DigestMethod "
            "Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/><ds:DigestValue>AAAA</ds:DigestValue>"
            "</xades:CertDigest><xades:IssuerSerial><ds:X509IssuerName>CN=Test</ds:X509IssuerName>"
            "<ds:X509SerialNumber>1</ds:X509SerialNumber></xades:IssuerSerial></xades:Cert></"
            "xades:SigningCertificate>"
            "</xades:SignedSignatureProperties></xades:SignedProperties></xades:QualifyingProperties>"));
    s->setObject_(std::move(objects));
    return s;
}

// The figures form one consistent set: lines of 150.00 and 50.00 add up to 200.00, their taxes of
// 30.00 and 10.00 add up to 40.00, and the payable amount is 240.00. Changing a line means
// changing the tax total, the monetary totals and the note as well.
std::unique_ptr<InvoiceType> basicInvoice(bool withUnitCodes)
{
    auto inv = std::make_unique<InvoiceType>();
    UBLExtensions extensions;
    extensions.push_back(std::make_unique<UBLExtensionType>());
    extensions.back()->setExtensionContent(std::make_unique<ExtensionContentType>());
    extensions.back()->ExtensionContent()->setSignature(signaturePlaceholder());
    inv->setUBLExtensions(std::move(extensions));
    inv->setUBLVersionID(basic<UBLVersionID>(QStringLiteral("2.1")));
    inv->setCustomizationID(basic<CustomizationID>(QStringLiteral("TR1.2")));
    inv->setProfileID(basic<ProfileID>(QStringLiteral("TEMELFATURA")));
    inv->setID(basic<ID>(QStringLiteral("FTR2024000000001")));
    inv->setCopyIndicator(basic<CopyIndicator>(QStringLiteral("false")));
    inv->setUUID(basic<UUID>(QStringLiteral("8138d121-ea76-40cf-9de4-e30d3f506de1")));
    inv->setIssueDate(basic<IssueDate>(QStringLiteral("2024-01-05")));
    inv->setIssueTime(basic<IssueTime>(QStringLiteral("09:07:03")));
    inv->setInvoiceTypeCode(basic<InvoiceTypeCode>(QStringLiteral("SATIS")));
    Array_Of_Note notes;
    // The note spells out two hundred and forty Turkish lira, the payable amount below.
    notes.push_back(basic<Note>(QStringLiteral("Yalnız iki yüz kırk Türk lirasıdır.")));
    inv->setNote(std::move(notes));
    inv->setDocumentCurrencyCode(basic<DocumentCurrencyCode>(QStringLiteral("TRY")));
    // Must match the number of lines pushed at the end of this function.
    inv->setLineCountNumeric(basic<LineCountNumeric>(QStringLiteral("2")));

    Array_Of_Signature2 signatures;
    // This is the cac:Signature element, which names the signatory and points to the ds:Signature
    // stored in the extensions above; the two have separate types.
    signatures.push_back(std::make_unique<Signature2>());
    signatures.back()->setID(schemeId(QStringLiteral("VKN_TCKN"), QStringLiteral("1234567890")));
    signatures.back()->setSignatoryParty(
        party(QStringLiteral("1234567890"), QStringLiteral("Örnek Otel A.Ş.")));
    auto attachment = std::make_unique<AttachmentType>();
    attachment->setExternalReference(std::make_unique<ExternalReferenceType>());
    attachment->ExternalReference()->setURI(basic<URI>(QStringLiteral("#Signature_FTR2024000000001")));
    signatures.back()->setDigitalSignatureAttachment(std::move(attachment));
    inv->setSignature(std::move(signatures));

    inv->setAccountingSupplierParty(std::make_unique<AccountingSupplierParty>());
    inv->AccountingSupplierParty()->setParty(
        party(QStringLiteral("1234567890"), QStringLiteral("Örnek Otel A.Ş.")));
    inv->setAccountingCustomerParty(std::make_unique<AccountingCustomerParty>());
    inv->AccountingCustomerParty()->setParty(
        party(QStringLiteral("9876543210"), QStringLiteral("Müşteri Ltd. Şti.")));

    Array_Of_TaxTotal taxes;
    taxes.push_back(vat<TaxTotal>(QStringLiteral("200.00"), QStringLiteral("40.00")));
    inv->setTaxTotal(std::move(taxes));
    auto totals = std::make_unique<LegalMonetaryTotal>();
    totals->setLineExtensionAmount(amount<LineExtensionAmount>(QStringLiteral("200.00")));
    totals->setTaxExclusiveAmount(amount<TaxExclusiveAmount>(QStringLiteral("200.00")));
    totals->setTaxInclusiveAmount(amount<TaxInclusiveAmount>(QStringLiteral("240.00")));
    totals->setPayableAmount(amount<PayableAmount>(QStringLiteral("240.00")));
    inv->setLegalMonetaryTotal(std::move(totals));

    Array_Of_InvoiceLine lines;
    lines.push_back(line("1", "1", "150.00", "150.00", "30.00", withUnitCodes));
    lines.push_back(line("2", "2", "25.00", "50.00", "10.00", withUnitCodes));
    inv->setInvoiceLine(std::move(lines));
    return inv;
}

} // namespace

class UBLTR21Invoice : public testing::Test
{
protected:
    // Registration runs before each test, so every test can be run alone.
    void SetUp() override { UBLTR21::RegisterUBLTR21({}); }
};

TEST_F(UBLTR21Invoice, OnlyTheSetMembersAreWritten)
{
    InvoiceType invoice;
    // An ID that is set but has no text is still written as an empty element, whereas members that
    // were not set leave no trace.
    invoice.setID(basic<ID>(QString()));
    invoice.setIssueDate(basic<IssueDate>(QStringLiteral("2024-01-05")));
    EXPECT_TRUE(
        xmlEquivalent(InvoiceToXml(invoice),
                      "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\" "
                      "xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\">"
                      "<cbc:ID></cbc:ID><cbc:IssueDate>2024-01-05</cbc:IssueDate></Invoice>"));
}

TEST_F(UBLTR21Invoice, NamesRenamesAndTheTwoSignatures)
{
    auto inv = basicInvoice(true);
    inv->setschemaLocation(
        QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:Invoice-2 UBL-Invoice-2.1.xsd"));
    auto code = basic<InvoiceTypeCode>(QStringLiteral("SATIS"));
    // The trailing underscore belongs to the C++ name only: name_ is written as the attribute
    // name, and Name_ as the element cbc:Name.
    code->setname_(QStringLiteral("satış"));
    inv->setInvoiceTypeCode(std::move(code));
    const QByteArray xml = InvoiceToXml(*inv);
    EXPECT_TRUE(xml.contains("xsi:schemaLocation=\"urn:oasis")) << xml.left(600).toStdString();
    EXPECT_TRUE(xml.contains("<cbc:InvoiceTypeCode name=\"satış\">SATIS</cbc:InvoiceTypeCode>"));
    EXPECT_TRUE(xml.contains("<ext:UBLExtensions><ext:UBLExtension><ext:ExtensionContent><ds:Signature "));
    EXPECT_TRUE(xml.contains("<cac:Signature><cbc:ID schemeID=\"VKN_TCKN\">"));
    EXPECT_TRUE(xml.contains("<cbc:Name>Türkiye</cbc:Name>"));
    EXPECT_TRUE(xml.contains("No: 1&#13;\nKat: 2"));
    EXPECT_TRUE(xml.contains("<ds:Transforms><ds:Transform Algorithm="));
    // One declaration per prefix is expected in the whole document, even though the raw signature
    // fragments were parsed under a holder with its own ds declaration.
    EXPECT_EQ(xml.count("xmlns:cbc="), 1);
    EXPECT_EQ(xml.count("xmlns:ds="), 1);

    const auto back = InvoiceFromXml(xml);
    EXPECT_EQ(back->InvoiceTypeCode()->name_(), QStringLiteral("satış"));
    EXPECT_TRUE(back->schemaLocation_Specified());
    EXPECT_EQ(back->InvoiceLine().size(), 2u);
    // The amount comes back as "50.00" with its trailing zeros, so the decimal's written form is
    // kept as well as its value.
    EXPECT_EQ(back->InvoiceLine()[1]->LineExtensionAmount()->Text->text(), QStringLiteral("50.00"));
    // Writing the parsed invoice again and comparing it with the first output catches members lost
    // in reading that the single checks above do not touch.
    EXPECT_TRUE(xmlEquivalent(InvoiceToXml(*back), xml));

    // A bare schemaLocation attribute is read too.
    QByteArray bare = xml;
    bare.replace("xsi:schemaLocation", "schemaLocation");
    EXPECT_TRUE(InvoiceFromXml(bare)->schemaLocation_Specified());
}

TEST_F(UBLTR21Invoice, ABuiltInvoicePassesBothSchemaSetsAndTheSchematron)
{
    if (ublreference::folder().isEmpty())
        GTEST_SKIP() << "UBL-TR reference data not found beside the checkout";
    // One document goes through both schema sets and then the schematron, whose rules reach beyond
    // what a schema can express.
    const QByteArray xml = InvoiceToXml(*basicInvoice(true));
    for (const char* schema :
         {"oasis-ubl-2.1/xsd/maindoc/UBL-Invoice-2.1.xsd", "gib-ubltr-xsdrt/maindoc/UBL-Invoice-2.1.xsd"}) {
        const ublreference::ToolRun run = ublreference::validate(xml, QString::fromLatin1(schema));
        if (run.exitCode == -1) GTEST_SKIP() << "xmllint is not installed";
        EXPECT_EQ(run.exitCode, 0) << schema << "\n" << run.output.toStdString();
    }
    const ublreference::ToolRun rules = ublreference::schematron(xml);
    if (rules.exitCode == -1) GTEST_SKIP() << "xsltproc is not installed";
    // The verdict is the output, not the exit code: each failed rule prints a line, so an empty
    // text means that none failed.
    EXPECT_EQ(rules.output, QString()) << rules.output.toStdString();

    // The counterpart to the check above: the same invoice without unit codes must produce the
    // rule's message, which shows that an empty output is not just a stylesheet that checks
    // nothing.
    const ublreference::ToolRun withoutUnits = ublreference::schematron(InvoiceToXml(*basicInvoice(false)));
    EXPECT_TRUE(withoutUnits.output.contains(
        QStringLiteral("cbc:InvoicedQuantity elemanı geçerli ve boş değer "
                       "içermeyen bir adet unitCode niteliğine sahip olmalıdır.")))
        << withoutUnits.output.toStdString();
}
