#pragma once

#include "platform/net/HttpClient.h"

#include <QByteArray>
#include <QString>

namespace soap {

// SOAP 1.1 over HTTP: a blocking POST on the calling thread. Network failures
// become TransportError; the HTTP status is left to the caller.
class HttpTransport
{
public:
    net::HttpClient::Options& options() { return m_options; }
    const net::HttpClient::Options& options() const { return m_options; }

    net::HttpResponse post(const QString& url, const QString& soapAction, const QString& charset,
                           const QByteArray& envelope) const;
    net::HttpResponse get(const QString& url) const;

private:
    net::HttpResponse send(const net::HttpRequest& request) const;

    net::HttpClient::Options m_options;
};

} // namespace soap
