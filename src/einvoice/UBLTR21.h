#pragma once

// The UBL-TR 2.1 invoice model: InvoiceType and the classes it reaches,
// RegisterUBLTR21 and RegisterUBLTR21Types (for the services that carry the
// model), and the invoice as a standalone XML document. A reduced model, as the
// schema allows: the basic types no member reaches, the extension and signature
// basic types and the XML Signature classes no member reaches are left out
// (KeyInfo is raw XML). A shipment has no GoodsItem or ShipmentStage, so an
// export invoice's customs ID and transport mode do not travel.

#define SOAP_UNIT UBLTR21
#define SOAP_CONTRACT "einvoice/UBLTR21.def"
#include "platform/soap/contract/ContractDeclarations.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT

namespace UBLTR21 {

// The invoice as a document with the element "Invoice"; the prefixes cac, cbc,
// ext, ds, xades and xsi are declared on it. Needs RegisterUBLTR21.
QByteArray InvoiceToXml(const InvoiceType& invoice);
// Reads an invoice document; elements outside the model are dropped. Throws
// soap::ConversionError when the text is not well-formed, has no Invoice
// element, or holds a value its member refuses.
std::unique_ptr<InvoiceType> InvoiceFromXml(const QByteArray& xml);

} // namespace UBLTR21
