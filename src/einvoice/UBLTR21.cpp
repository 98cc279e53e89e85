/*
 * Writes an invoice as a standalone XML document and reads one back. Both directions use the same
 * binding, root name and namespace, so the root that InvoiceToXml writes is the one InvoiceFromXml
 * looks for.
 */
#include "einvoice/UBLTR21.h"

#include "platform/soap/message/Document.h"

#define SOAP_UNIT UBLTR21
#define SOAP_CONTRACT "einvoice/UBLTR21.def"
#include "platform/soap/contract/ContractDefinitions.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT

namespace UBLTR21 {

namespace {

const soap::Binding& binding()
{
    return soap::Bindings::instance().get(QStringLiteral("UBLTR21"));
}

std::vector<soap::XmlNamespaceDeclaration> documentPrefixes(const soap::Binding& b)
{
    // The empty prefix makes the invoice namespace the document's default, so elements in it need
    // no prefix, while those of the other namespaces use the short names below.
    return {{QString(), b.ns("Invoice")},
            {QStringLiteral("cac"), b.ns("Cac")},
            {QStringLiteral("cbc"), b.ns("Cbc")},
            {QStringLiteral("ext"), b.ns("Ext")},
            {QStringLiteral("ds"), b.ns("Ds")},
            {QStringLiteral("xades"), QStringLiteral("http://uri.etsi.org/01903/v1.3.2#")},
            {QStringLiteral("xsi"), b.ns("Xsi")}};
}

} // namespace

QByteArray InvoiceToXml(const InvoiceType& invoice)
{
    const soap::Binding& b = binding();
    return soap::writeDocument(b, invoice, b.ns("Invoice"), QStringLiteral("Invoice"), documentPrefixes(b));
}

std::unique_ptr<InvoiceType> InvoiceFromXml(const QByteArray& xml)
{
    const soap::Binding& b = binding();
    return soap::readDocument<InvoiceType>(b, xml, b.ns("Invoice"), QStringLiteral("Invoice"));
}

} // namespace UBLTR21
