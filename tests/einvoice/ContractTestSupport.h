#pragma once

#include "IntegratorContractFixtures.h"
#include "platform/soap/ConversionError.h"
#include "platform/soap/RemoteException.h"
#include "platform/soap/TransportError.h"
#include "platform/soap/client/Binding.h"
#include "platform/soap/client/Bindings.h"
#include "support/HttpStubServer.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace einvoicetest {

// A request or response fixture of a contract unit, tests/einvoice/fixtures/<unit>/<name>.
inline QByteArray fixture(const QString& unit, const QString& name)
{
    return contractFixture(unit, name);
}

// An array of texts of a contract.
template <class Array> Array texts(std::initializer_list<QString> items)
{
    Array array;
    for (const QString& item : items)
        array.append(item);
    return array;
}

// The operation names of an interface in slot order.
inline QStringList operationNames(const soap::InterfaceInfo& info)
{
    QStringList names;
    for (std::size_t i = 0; i < info.operationCount; ++i)
        names << QString::fromUtf8(info.operations[i].name);
    return names;
}

// A SOAP 1.1 envelope around body.
inline QByteArray envelope(const QByteArray& body)
{
    return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" + body +
           "</soap:Body></soap:Envelope>";
}

// A proxy of a freshly registered unit bound to a loopback stub server; the
// monitor's masked envelopes are kept in monitored.
template <class Interface> struct StubbedProxy
{
    StubbedProxy(const QString& unit, void (*registerUnit)(const soap::BindingSettings&))
    {
        soap::Bindings::instance().remove(unit);
        registerUnit({});
        proxy = std::make_unique<Interface>();
        proxy->rio().setUrl(server.url(QStringLiteral("/service")));
        proxy->rio().transport().options().receiveTimeoutMs = 2000;
        proxy->rio().setMonitor([this](soap::HttpRio::Direction, const QString& text) { monitored << text; });
    }

    QByteArray lastAction() const { return server.lastRequest().header("SOAPAction"); }

    testsupport::HttpStubServer server;
    std::unique_ptr<Interface> proxy;
    QStringList monitored;
};

// The answers every call refuses: a malformed envelope and a body without the
// element the result is read from (conversion errors; an empty body for a call
// whose result is optional), HTTP 500 with a fault (the service's fault) and
// HTTP 500 without one (an HTTP failure).
inline void expectBadAnswersRefused(testsupport::HttpStubServer& server, const std::function<void()>& call,
                                    const QByteArray& bodyWithoutResult)
{
    server.answer("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>");
    EXPECT_THROW(call(), soap::ConversionError) << "malformed answer";

    server.answer(envelope(bodyWithoutResult));
    EXPECT_THROW(call(), soap::ConversionError) << "missing result element";

    server.answer(envelope("<soap:Fault><faultcode>soap:Server</faultcode>"
                           "<faultstring>Servis hatası</faultstring></soap:Fault>"),
                  500);
    try {
        call();
        ADD_FAILURE() << "HTTP 500 with a fault was accepted";
    } catch (const soap::RemoteException& e) {
        EXPECT_EQ(e.faultString(), QStringLiteral("Servis hatası"));
    }

    server.answer("<html><body>Internal Server Error</body></html>", 500, "text/html");
    try {
        call();
        ADD_FAILURE() << "HTTP 500 without a fault was accepted";
    } catch (const soap::TransportError& e) {
        EXPECT_EQ(e.kind(), soap::TransportError::Kind::HttpStatus);
        EXPECT_EQ(e.httpStatus(), 500);
    }
}

} // namespace einvoicetest
