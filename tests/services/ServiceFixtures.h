#pragma once

#include "platform/soap/client/HttpRio.h"
#include "support/HttpStubServer.h"

#include <QByteArray>
#include <QString>

#include <memory>

// Envelopes of the service contracts, as files under tests/services/fixtures.
QByteArray serviceFixture(const QString& name);

// A SOAP 1.1 envelope around body (and header) text, with the usual prefixes.
QByteArray soapEnvelope(const QByteArray& body, const QByteArray& header = {});

// A service interface over its own remote-invocation object posting to the stub server.
template <class Interface>
std::unique_ptr<Interface> proxyOver(const testsupport::HttpStubServer& server, const QString& path = "/svc")
{
    auto rio = std::make_shared<soap::HttpRio>();
    rio->setUrl(server.url(path));
    rio->transport().options().receiveTimeoutMs = 2000;
    return std::make_unique<Interface>(rio);
}
