/*
 * Connects a proxy to its registered interface and to the object that sends its calls. The
 * constructor looks up binding and interface once, which may run a deferred registration, and
 * invoke then turns an operation name into a slot and hands the call on. bindRio prepares the
 * sending object beforehand, with either a WSDL location or a URL.
 */
#include "platform/soap/client/Proxy.h"

#include "platform/soap/TransportError.h"
#include "platform/soap/client/Bindings.h"

namespace soap {

Proxy::Proxy(std::shared_ptr<HttpRio> rio, const QString& bindingName, const InterfaceInfo& info)
    : m_rio(rio ? std::move(rio) : std::make_shared<HttpRio>()),
      m_binding(&Bindings::instance().get(bindingName)), m_interface(m_binding->interfaces().find(info))
{
    if (!m_interface)
        throw SoapError(QStringLiteral("interface %1 is not registered in %2")
                            .arg(QString::fromUtf8(info.name), bindingName));
}

void Proxy::invoke(const char* operation, const CallArguments& arguments, ValueRef result)
{
    Invocation call;
    call.interface = m_interface;
    const OperationRegistration* op = m_interface->operation(QString::fromUtf8(operation));
    if (!op)
        throw SoapError(QStringLiteral("operation %1 is not registered").arg(QString::fromUtf8(operation)));
    // The slot is the position in the operations array: a pointer to its third element gives 2.
    call.slot = std::size_t(op - m_interface->operations.data());
    call.arguments = arguments.refs();
    call.result = result;
    m_rio->invoke(*m_binding, call);
}

std::shared_ptr<HttpRio> bindRio(const QString& bindingName, const ServiceLocation& location, bool useWsdl,
                                 const QString& address, std::shared_ptr<HttpRio> rio)
{
    QString target = address;
    if (target.isEmpty()) {
        QString host = Bindings::instance().get(bindingName).settings().serviceHost.trimmed();
        while (host.endsWith(QLatin1Char('/')))
            host.chop(1);
        if (host.isEmpty())
            throw TransportError(TransportError::Kind::NoEndpoint, QStringLiteral("no endpoint configured"));
        target = host + QString::fromUtf8(location.path);
        if (useWsdl) target += QString::fromUtf8(location.wsdlQuery);
    }
    // An object passed in is reconfigured in place and returned, so its other holders see the new
    // target too.
    if (!rio) rio = std::make_shared<HttpRio>();
    if (useWsdl) {
        rio->setWsdlLocation(target);
        rio->setService(QString::fromUtf8(location.service));
        rio->setPort(QString::fromUtf8(location.port));
    } else {
        rio->setUrl(target);
    }
    return rio;
}

} // namespace soap
