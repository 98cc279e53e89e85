#pragma once

#include "platform/net/HttpClient.h"

#include <QByteArray>
#include <QString>

namespace soap {

// SOAP over HTTP: a blocking POST on the calling thread. Network failures
// become TransportError; the HTTP status is left to the caller.
class HttpTransport
{
public:
    net::HttpClient::Options& options() { return m_options; }
    const net::HttpClient::Options& options() const { return m_options; }

    enum class Version
    {
        Soap11, // text/xml with a SOAPAction header
        Soap12  // application/soap+xml with the action as a parameter
    };
    net::HttpResponse post(const QString& url, const QString& soapAction, const QString& charset,
                           const QByteArray& envelope, Version version = Version::Soap11) const;
    net::HttpResponse get(const QString& url) const;

private:
    net::HttpResponse send(const net::HttpRequest& request) const;

    net::HttpClient::Options m_options;
};

} // namespace soap
