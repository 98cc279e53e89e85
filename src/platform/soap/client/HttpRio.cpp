/*
 * Carries one SOAP call over HTTP: it settles the endpoint, writes the envelope, posts it and
 * reads the answer into the call's storage. The endpoint is the explicit URL or, without one, the
 * address read from the WSDL, which is fetched on demand and remembered. Outgoing headers stay set
 * between calls, while incoming ones are replaced by each call.
 */
#include "platform/soap/client/HttpRio.h"

#include "platform/soap/ConversionError.h"
#include "platform/soap/TransportError.h"
#include "platform/soap/client/Binding.h"
#include "platform/soap/client/PlainHttpCheck_p.h"
#include "platform/soap/client/WsdlAddress_p.h"
#include "platform/soap/message/EnvelopeMasker.h"
#include "platform/soap/message/EnvelopeReader_p.h"
#include "platform/soap/message/EnvelopeWriter_p.h"
#include "platform/soap/message/SoapNamespaces.h"

namespace soap {

QString HttpRio::envelopeNamespace() const
{
    return m_soap12 ? soap12EnvelopeNs() : soapEnvelopeNs();
}

QString HttpRio::endpointFor(const Binding& binding)
{
    const BindingSettings::PlainHttp policy = binding.settings().plainHttp;
    // Checked before endpoint(), which may itself fetch the WSDL over the network. With an
    // explicit URL the location is not used, so it is not checked.
    if (m_url.isEmpty()) detail::checkPlainHttp(m_wsdlLocation, policy);
    const QString url = endpoint();
    // The second check covers the address found inside the WSDL: a document fetched over https can
    // still name an http endpoint.
    detail::checkPlainHttp(url, policy);
    return url;
}

void HttpRio::setWsdlLocation(const QString& location)
{
    m_wsdlLocation = location;
    // The remembered address came from the previous location; dropping it makes the next call read
    // the new WSDL.
    m_wsdlEndpoint.clear();
}

QString HttpRio::endpoint()
{
    if (!m_url.isEmpty()) return m_url;
    if (m_wsdlLocation.isEmpty()) return {};
    if (m_wsdlEndpoint.isEmpty()) {
        const net::HttpResponse r = m_transport.get(m_wsdlLocation);
        if (r.status != 200)
            throw TransportError(TransportError::Kind::HttpStatus,
                                 QStringLiteral("WSDL %1: HTTP %2").arg(m_wsdlLocation).arg(r.status),
                                 r.status);
        m_wsdlEndpoint = detail::wsdlAddress(r.body, m_service, m_port);
    }
    return m_wsdlEndpoint;
}

void HttpRio::invoke(const Binding& binding, const Invocation& call)
{
    // Cleared before anything can throw, so a failed call does not leave the headers of an earlier
    // answer behind.
    m_incoming.clear();
    if (call.interface->httpPort)
        throw SoapError(
            QStringLiteral("%1 is an HTTP GET/POST port, not a SOAP port; operation %2 is not sent")
                .arg(QString::fromUtf8(call.interface->info->name),
                     call.interface->operations[call.slot].xmlName));
    const QString url = endpointFor(binding);
    if (url.isEmpty())
        throw TransportError(TransportError::Kind::NoEndpoint, QStringLiteral("no endpoint configured"));

    const InterfaceRegistration& iface = *call.interface;
    const QByteArray request = detail::writeRequest(binding, call, m_outgoing, envelopeNamespace());
    // The monitor gets a masked rendering; the request posted below is the unmasked one.
    if (m_monitor) m_monitor(Direction::Request, EnvelopeMasker::mask(request, binding.secretElements()));

    const QString charset = iface.encoding.isEmpty() ? QStringLiteral("utf-8") : iface.encoding;
    const net::HttpResponse response =
        m_transport.post(url, iface.soapActionOf(iface.operations[call.slot]), charset, request,
                         m_soap12 ? HttpTransport::Version::Soap12 : HttpTransport::Version::Soap11);
    if (m_monitor)
        m_monitor(Direction::Response, EnvelopeMasker::mask(response.body, binding.secretElements()));

    if (response.status != 200) {
        // A fault may come with any error status; anything else is an HTTP failure.
        try {
            const XmlNode envelope = XmlNode::parse(response.body);
            // A fault is expected to leave from here as readResponse's own exception. A
            // ConversionError, as for an HTML error page that does not parse, is dropped so that
            // the caller gets the HTTP status error below.
            if (detail::isFaultEnvelope(envelope)) detail::readResponse(binding, call, envelope, m_incoming);
        } catch (const ConversionError&) {
        }
        throw TransportError(TransportError::Kind::HttpStatus,
                             QStringLiteral("HTTP %1 from %2").arg(response.status).arg(url),
                             response.status);
    }
    // An empty body completes a procedure call. When a result is expected, the empty body goes on
    // to the parser instead of passing as a default value.
    if (response.body.trimmed().isEmpty() && !call.result.type) return;
    detail::readResponse(binding, call, XmlNode::parse(response.body), m_incoming);
}

} // namespace soap
