/*
 * Finds a service's endpoint in a WSDL by walking from service to port to address and returning
 * the first location that fits, in document order.
 */
#include "platform/soap/client/WsdlAddress_p.h"

#include "platform/soap/ConversionError.h"
#include "platform/soap/values/XmlNode.h"

namespace soap::detail {

namespace {

const QString kWsdlNs = QStringLiteral("http://schemas.xmlsoap.org/wsdl/");

QString nameOf(const XmlNode& n)
{
    // A missing name reads as empty and so cannot match a requested service or port.
    const XmlAttribute* a = n.attribute(QString(), QStringLiteral("name"));
    return a ? a->value : QString();
}

} // namespace

QString wsdlAddress(const QByteArray& wsdl, const QString& service, const QString& port)
{
    const XmlNode root = XmlNode::parse(wsdl);
    for (const XmlNode& s : root.children()) {
        if (!s.isElement() || s.name() != QLatin1String("service") || s.ns() != kWsdlNs) continue;
        // An empty service name accepts every service, and an empty port name below does the same
        // for ports.
        if (!service.isEmpty() && nameOf(s) != service) continue;
        for (const XmlNode& p : s.children()) {
            if (!p.isElement() || p.name() != QLatin1String("port")) continue;
            if (!port.isEmpty() && nameOf(p) != port) continue;
            for (const XmlNode& a : p.children()) {
                // Matched by local name without its namespace, so the address elements of SOAP 1.1
                // and SOAP 1.2 both fit.
                if (!a.isElement() || a.name() != QLatin1String("address")) continue;
                if (const XmlAttribute* location = a.attribute(QString(), QStringLiteral("location")))
                    return location->value.trimmed();
            }
        }
    }
    throw ConversionError(
        QStringLiteral("the WSDL has no address for service %1, port %2").arg(service, port));
}

} // namespace soap::detail
