/*
 * Expands the connector contract and adds a message class coded by hand, which writes its flag as
 * a nested return element and reads it back by a text search.
 */
#include "einvoice/WSDLCyberSoft.h"

#include "einvoice/EntCyberSoft.h"
#include "platform/soap/values/XmlNode.h"
#include "platform/soap/values/XmlOut.h"

#define SOAP_UNIT WSDLCyberSoft
#define SOAP_CONTRACT "einvoice/WSDLCyberSoft.def"
#include "platform/soap/contract/ContractDefinitions.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT

namespace WSDLCyberSoft {

const soap::TypeInfo& efaturaKullanicisiResponse2::soapType()
{
    return soap::handWrittenType<efaturaKullanicisiResponse2, soap::Remotable>("efaturaKullanicisiResponse2");
}

bool efaturaKullanicisiResponse2::writeElement(soap::WriteContext& context, const QString& ns,
                                               const QString& name) const
{
    soap::XmlOut& out = context.out();
    out.startElement(ns, name);
    // The inner element takes the same namespace as the outer one.
    out.startElement(ns, QStringLiteral("return"));
    out.characters(return_ ? QStringLiteral("true") : QStringLiteral("false"));
    out.endElement();
    out.endElement();
    return true;
}

void efaturaKullanicisiResponse2::afterRead(soap::ReadContext&, const soap::XmlNode& element)
{
    // The search covers the whole serialized element, so the child's name plays no part: another
    // child holding exactly true would also set the flag.
    return_ = element.toXml().contains(">true<");
}

} // namespace WSDLCyberSoft
