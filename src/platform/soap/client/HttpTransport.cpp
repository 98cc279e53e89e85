/*
 * Turns a SOAP envelope or a plain address into an HTTP request and sends it. Both post and get go
 * through send, the one place where network errors become TransportError. A response of whatever
 * status is returned as it is, for the caller to judge.
 */
#include "platform/soap/client/HttpTransport.h"

#include "platform/net/NetworkError.h"
#include "platform/soap/TransportError.h"

namespace soap {

namespace {

TransportError::Kind kindOf(net::NetworkError::Kind kind)
{
    switch (kind) {
    case net::NetworkError::Kind::InvalidRequest:
        return TransportError::Kind::InvalidRequest;
    case net::NetworkError::Kind::ConnectFailed:
        return TransportError::Kind::ConnectFailed;
    case net::NetworkError::Kind::Timeout:
        return TransportError::Kind::Timeout;
    case net::NetworkError::Kind::TlsFailed:
        return TransportError::Kind::TlsFailed;
    case net::NetworkError::Kind::TooLarge:
        return TransportError::Kind::TooLarge;
    // Leaves the switch for the return below, which also serves a value outside the enumerators.
    case net::NetworkError::Kind::Transfer:
        break;
    }
    return TransportError::Kind::Transfer;
}

bool holdsLineBreak(const QString& s)
{
    return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n'));
}

bool holdsQuote(const QString& s)
{
    return s.contains(QLatin1Char('"'));
}

} // namespace

net::HttpResponse HttpTransport::send(const net::HttpRequest& request) const
{
    try {
        // A client is made for each request from the current options, so a change made through
        // options() applies from the next send.
        return net::HttpClient(m_options).send(request);
    } catch (const net::NetworkError& e) {
        throw TransportError(kindOf(e.kind()), e.message());
    }
}

net::HttpResponse HttpTransport::post(const QString& url, const QString& soapAction, const QString& charset,
                                      const QByteArray& envelope, Version version) const
{
    // These strings end up in the request line and the headers, where a line break would end the
    // line and let the rest be read as a further header.
    if (holdsLineBreak(url) || holdsLineBreak(soapAction) || holdsLineBreak(charset))
        throw TransportError(TransportError::Kind::InvalidRequest,
                             QStringLiteral("SOAP action or endpoint holds a line break"));
    // The action is sent between quotes, so a quote inside it would end the value early: a"b would
    // go out as "a"b" and be read as a.
    if (holdsQuote(soapAction) || holdsQuote(charset))
        throw TransportError(TransportError::Kind::InvalidRequest,
                             QStringLiteral("SOAP action or charset holds a quote"));
    net::HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.body = envelope;
    // With charset utf-8 and action urn:x, SOAP 1.2 sends one header, application/soap+xml;
    // charset=utf-8; action="urn:x". SOAP 1.1 sends the action in its own header, where an empty
    // action still goes out as a pair of quotes.
    if (version == Version::Soap12)
        request.headers = {{"Content-Type", "application/soap+xml; charset=" + charset.toLatin1() +
                                                "; action=\"" + soapAction.toUtf8() + '"'}};
    else
        request.headers = {{"Content-Type", "text/xml; charset=" + charset.toLatin1()},
                           {"SOAPAction", '"' + soapAction.toUtf8() + '"'}};
    return send(request);
}

net::HttpResponse HttpTransport::get(const QString& url) const
{
    net::HttpRequest request;
    request.url = url;
    return send(request);
}

} // namespace soap
