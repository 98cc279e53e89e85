#include "platform/soap/client/Bindings.h"

#include "platform/soap/SoapError.h"

namespace soap {

Bindings& Bindings::instance()
{
    static Bindings bindings;
    return bindings;
}

Binding& Bindings::obtain(const QString& name, const BindingSettings& settings, bool* created)
{
    auto it = m_bindings.find(name);
    *created = it == m_bindings.end();
    if (*created) it = m_bindings.emplace(name, std::make_unique<Binding>(name, settings)).first;
    return *it->second;
}

const Binding& Bindings::get(const QString& name) const
{
    const auto it = m_bindings.find(name);
    if (it == m_bindings.end())
        throw SoapError(QStringLiteral("SOAP binding %1 is not registered").arg(name));
    return *it->second;
}

bool Bindings::contains(const QString& name) const
{
    return m_bindings.count(name) > 0;
}

void Bindings::remove(const QString& name)
{
    m_bindings.erase(name);
}

} // namespace soap
