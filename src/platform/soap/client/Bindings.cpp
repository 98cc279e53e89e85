/*
 * Keeps bindings by name and creates them lazily. A deferred registration waits in one map until
 * obtain or get asks for its name; it then runs, and the binding ends up in the other map. One
 * recursive lock guards both maps, so the first lookup pays for the registration while other
 * threads wait.
 */
#include "platform/soap/client/Bindings.h"

#include "platform/soap/SoapError.h"

namespace soap {

Bindings& Bindings::instance()
{
    static Bindings bindings;
    return bindings;
}

void Bindings::defer(const QString& name, std::function<void()> registration)
{
    const std::lock_guard lock(m_lock);
    if (m_bindings.count(name) == 0) m_deferred.emplace(name, std::move(registration));
}

void Bindings::runDeferred(const QString& name)
{
    const std::lock_guard lock(m_lock);
    const auto it = m_deferred.find(name);
    if (it == m_deferred.end()) return;
    // Taken out and erased before it runs: a registration that calls obtain comes back into this
    // method on the same thread, and an entry still in the map would be run again without end.
    const std::function<void()> registration = std::move(it->second);
    m_deferred.erase(it); // the registration obtains the binding itself
    registration();
}

Binding& Bindings::obtain(const QString& name, const BindingSettings& settings, bool* created)
{
    const std::lock_guard lock(m_lock);
    runDeferred(name);
    auto it = m_bindings.find(name);
    *created = it == m_bindings.end();
    if (*created) it = m_bindings.emplace(name, std::make_unique<Binding>(name, settings)).first;
    return *it->second;
}

const Binding& Bindings::get(const QString& name)
{
    const std::lock_guard lock(m_lock);
    runDeferred(name);
    const auto it = m_bindings.find(name);
    if (it == m_bindings.end())
        throw SoapError(QStringLiteral("SOAP binding %1 is not registered").arg(name));
    return *it->second;
}

bool Bindings::contains(const QString& name)
{
    const std::lock_guard lock(m_lock);
    // A deferred name counts as present, and asking does not run its registration.
    return m_bindings.count(name) > 0 || m_deferred.count(name) > 0;
}

void Bindings::remove(const QString& name)
{
    const std::lock_guard lock(m_lock);
    m_deferred.erase(name);
    m_bindings.erase(name);
}

void deferRegistration(const QString& unit, void (*registerUnit)(const BindingSettings&),
                       const BindingSettings& settings)
{
    Bindings::instance().defer(unit, [registerUnit, settings] { registerUnit(settings); });
}

} // namespace soap
