#pragma once

#include "platform/soap/client/HttpTransport.h"
#include "platform/soap/client/Invocation.h"
#include "platform/soap/client/Remotable.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace soap {

class Binding;
class SoapHeader;

// The HTTP remote-invocation object behind a proxy: where to post (URL, or a
// WSDL location with service and port), the transport settings, the headers of
// the next call and those of the last answer.
class HttpRio
{
public:
    enum class Direction
    {
        Request,
        Response
    };
    // Receives envelopes with their secrets masked.
    using Monitor = std::function<void(Direction, const QString&)>;

    const QString& url() const { return m_url; }
    void setUrl(const QString& url) { m_url = url; }
    const QString& wsdlLocation() const { return m_wsdlLocation; }
    void setWsdlLocation(const QString& location);
    const QString& service() const { return m_service; }
    void setService(const QString& service) { m_service = service; }
    const QString& port() const { return m_port; }
    void setPort(const QString& port) { m_port = port; }

    HttpTransport& transport() { return m_transport; }
    // SOAP 1.2 envelopes and content type in place of SOAP 1.1 (off by default).
    bool soap12() const { return m_soap12; }
    void setSoap12(bool on) { m_soap12 = on; }
    QString envelopeNamespace() const;
    void setMonitor(Monitor monitor) { m_monitor = std::move(monitor); }

    // Header objects stay the caller's; they are written with every call until removed.
    void addOutgoingHeader(const SoapHeader* header) { m_outgoing.push_back(header); }
    void clearOutgoingHeaders() { m_outgoing.clear(); }
    // Registered headers of the last response, owned here until the next call.
    const std::vector<std::unique_ptr<Remotable>>& incomingHeaders() const { return m_incoming; }

    // Posts the call and reads the answer; throws TransportError, ConversionError
    // or the service's fault. A plain http:// address that the binding's
    // settings do not allow is refused before anything is sent.
    void invoke(const Binding& binding, const Invocation& call);
    // The endpoint the next call posts to (reads the WSDL when one is set).
    QString endpoint();

private:
    QString endpointFor(const Binding& binding);

private:
    QString m_url;
    QString m_wsdlLocation;
    QString m_service;
    QString m_port;
    QString m_wsdlEndpoint;
    bool m_soap12 = false;
    HttpTransport m_transport;
    Monitor m_monitor;
    std::vector<const SoapHeader*> m_outgoing;
    std::vector<std::unique_ptr<Remotable>> m_incoming;
};

} // namespace soap
