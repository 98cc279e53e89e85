/*
 * Compiles the test contract's definitions and implements the hand-written conversions of
 * TracedItem, one for each direction.
 */
#include "TestContract.h"

#include "platform/soap/message/ReadContext.h"
#include "platform/soap/message/WriteContext.h"

// Both macros have to be defined before the include, which reads them.
#define SOAP_UNIT soaptest
#define SOAP_CONTRACT "platform/soap/TestContract.def"
#include "platform/soap/contract/ContractDefinitions.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT

namespace soaptest {

const soap::TypeInfo& TracedItem::soapType()
{
    return soap::handWrittenType<TracedItem, Item>("TracedItem");
}

bool TracedItem::writeElement(soap::WriteContext& context, const QString& ns, const QString& name) const
{
    // The default writer still handles the members; this call adds one attribute.
    context.writeDefault(*this, ns, name, {{QString(), QStringLiteral("traced"), QStringLiteral("1"), {}}});
    return true;
}

void TracedItem::afterRead(soap::ReadContext&, const soap::XmlNode& element)
{
    // Takes the whole element, tags included, as text.
    OriginalXml = QString::fromUtf8(element.toXml());
}

} // namespace soaptest
