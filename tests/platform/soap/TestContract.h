#pragma once

#define SOAP_UNIT soaptest
#define SOAP_CONTRACT "platform/soap/TestContract.def"
#include "platform/soap/contract/ContractDeclarations.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT

namespace soaptest {

// An item with hand-written conversions: reading keeps the element's XML text,
// writing adds the attribute traced="1" to the default element.
class TracedItem : public Item
{
    SOAP_HAND_WRITTEN_CLASS

public:
    QString OriginalXml;

    bool writeElement(soap::WriteContext& context, const QString& ns, const QString& name) const override;
    void afterRead(soap::ReadContext& context, const soap::XmlNode& element) override;
};

} // namespace soaptest
