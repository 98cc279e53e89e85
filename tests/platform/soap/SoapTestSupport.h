#pragma once

#include "TestContract.h"
#include "support/HttpStubServer.h"

#include <QByteArray>

// A SOAP 1.1 envelope around body (and header) text, with the usual prefixes.
inline QByteArray envelope(const QByteArray& body, const QByteArray& header = {})
{
    return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
           "xmlns:enc=\"http://schemas.xmlsoap.org/soap/encoding/\">" +
           (header.isEmpty() ? QByteArray() : "<soap:Header>" + header + "</soap:Header>") + "<soap:Body>" +
           body + "</soap:Body></soap:Envelope>";
}

// A proxy of the test contract posting to the stub server.
template <class Interface> std::unique_ptr<Interface> testProxy(const testsupport::HttpStubServer& server)
{
    soaptest::Registersoaptest({});
    auto proxy = std::make_unique<Interface>();
    proxy->rio().setUrl(server.url(QStringLiteral("/svc")));
    proxy->rio().transport().options().receiveTimeoutMs = 2000;
    return proxy;
}
