#pragma once

#include "platform/soap/client/Binding.h"
#include "platform/soap/client/HttpRio.h"
#include "support/HttpStubServer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

// Envelopes of the integrator contracts, as files under tests/einvoice/fixtures/<unit>/.
QByteArray contractFixture(const QString& unit, const QString& name);

// A SOAP 1.1 envelope around body text, with the usual prefixes.
QByteArray soapEnvelope(const QByteArray& body);

// The operation names of an interface in slot order.
QStringList operationNames(const soap::InterfaceInfo& info);

// A service interface over its own remote-invocation object posting to the stub server.
template <class Interface>
std::unique_ptr<Interface> proxyOver(const testsupport::HttpStubServer& server, const QString& path = "/svc")
{
    auto rio = std::make_shared<soap::HttpRio>();
    rio->setUrl(server.url(path));
    rio->transport().options().receiveTimeoutMs = 2000;
    return std::make_unique<Interface>(rio);
}
