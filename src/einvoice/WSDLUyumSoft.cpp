#include "einvoice/WSDLUyumSoft.h"

#include "platform/soap/values/XmlNode.h"

#define SOAP_UNIT WSDLUyumSoft
#define SOAP_CONTRACT "einvoice/WSDLUyumSoft.def"
#include "platform/soap/contract/ContractDefinitions.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT

namespace WSDLUyumSoft {

namespace {

// The elements from root down to target, both included; empty when target is not below root.
bool pathTo(const soap::XmlNode& root, const soap::XmlNode* target, std::vector<const soap::XmlNode*>& path)
{
    path.push_back(&root);
    if (&root == target) return true;
    for (const soap::XmlNode& c : root.children())
        if (c.isElement() && pathTo(c, target, path)) return true;
    path.pop_back();
    return false;
}

// A copy of element that declares every namespace prefix in scope where it stands.
soap::XmlNode standalone(const soap::XmlNode& envelope, const soap::XmlNode& element)
{
    soap::XmlNode copy = element;
    std::vector<const soap::XmlNode*> path;
    if (!pathTo(envelope, &element, path)) return copy;
    for (auto it = path.rbegin() + 1; it != path.rend(); ++it)
        for (const soap::XmlNamespaceDeclaration& d : (*it)->namespaceDeclarations())
            if (!copy.ownNamespaceFor(d.prefix)) copy.declareNamespace(d.prefix, d.uri);
    return copy;
}

} // namespace

const soap::TypeInfo& UyumInv::soapType()
{
    return soap::handWrittenType<UyumInv, UBLTR21::InvoiceType>("UyumInv");
}

void UyumInv::afterRead(soap::ReadContext& context, const soap::XmlNode& element)
{
    OzgunXML = QString::fromUtf8(standalone(context.envelope(), element).toXml());
}

} // namespace WSDLUyumSoft
