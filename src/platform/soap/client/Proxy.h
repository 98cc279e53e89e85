#pragma once

#include "platform/soap/client/CallArguments.h"
#include "platform/soap/client/HttpRio.h"

#include <QString>

#include <memory>

namespace soap {

class Binding;
struct InterfaceRegistration;

// Base of the generated service interfaces: performs the calls of one
// registered interface through its remote-invocation object, which it keeps alive.
class Proxy
{
public:
    Proxy(std::shared_ptr<HttpRio> rio, const QString& bindingName, const InterfaceInfo& info);
    virtual ~Proxy() = default;

    HttpRio& rio() const { return *m_rio; }
    const std::shared_ptr<HttpRio>& rioPointer() const { return m_rio; }

protected:
    template <class R> ResultOf<R> call(const char* operation, const CallArguments& arguments)
    {
        if constexpr (std::is_void_v<R>) {
            invoke(operation, arguments, {});
        } else {
            ResultOf<R> result{};
            invoke(operation, arguments, {&typeOf<R>(), &result, false});
            return result;
        }
    }

private:
    void invoke(const char* operation, const CallArguments& arguments, ValueRef result);

    std::shared_ptr<HttpRio> m_rio;
    const Binding* m_binding;
    const InterfaceRegistration* m_interface;
};

// Where a proxy getter binds its remote-invocation object.
struct ServiceLocation
{
    const char* path;      // "/MerozWs/MerozServis.asmx"
    const char* wsdlQuery; // "?WSDL"
    const char* service;
    const char* port;
};

// The proxy getter of a binding: an empty address takes the built-in one from
// the binding's configured host (WSDL or endpoint); a given address is used
// unchanged. Throws TransportError "no endpoint configured" when neither is set.
std::shared_ptr<HttpRio> bindRio(const QString& bindingName, const ServiceLocation& location, bool useWsdl,
                                 const QString& address, std::shared_ptr<HttpRio> rio);

template <class Interface>
std::unique_ptr<Interface> getProxy(const QString& bindingName, const ServiceLocation& location, bool useWsdl,
                                    const QString& address, std::shared_ptr<HttpRio> rio)
{
    return std::make_unique<Interface>(bindRio(bindingName, location, useWsdl, address, std::move(rio)));
}

} // namespace soap
