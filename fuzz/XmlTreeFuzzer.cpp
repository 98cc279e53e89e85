// SOAP responses as XML trees: reading, writing back and the monitor's masking.
#include "FuzzInput.h"
#include "platform/soap/SoapError.h"
#include "platform/soap/message/EnvelopeMasker.h"
#include "platform/soap/values/XmlNode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytes(data, size);
    soap::EnvelopeMasker::mask(bytes);
    try {
        const soap::XmlNode root = soap::XmlNode::parse(bytes);
        const soap::XmlNode copy = root;
        copy.toXml();
        root.textContent();
        root.firstChildElement();
    } catch (const soap::SoapError&) {
    }
    return 0;
}
