#pragma once

#include "platform/soap/client/Binding.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace soap {

// The process-wide set of registered bindings, filled by the explicit
// registration functions that start-up calls.
class Bindings
{
public:
    static Bindings& instance();

    // Keeps a binding's registration to run on the first use of its name
    // (get, contains, obtain); a name already registered or kept is left as it is.
    void defer(const QString& name, std::function<void()> registration);
    // The binding of that name; created on the first call, the later calls
    // return it unchanged (a repeated registration does nothing). created tells which.
    Binding& obtain(const QString& name, const BindingSettings& settings, bool* created);
    // Throws SoapError when the binding was never registered.
    const Binding& get(const QString& name);
    bool contains(const QString& name);
    // Drops a binding so that it can be registered again with other settings (tests).
    void remove(const QString& name);
    // Held by a registration from before it obtains its binding until its
    // last type: another thread's use of the bindings waits for it.
    std::unique_lock<std::recursive_mutex> registering() { return std::unique_lock(m_lock); }

private:
    // Runs the kept registration of that name, if any.
    void runDeferred(const QString& name);

    // Held through a registration, which obtains its binding itself.
    std::recursive_mutex m_lock;
    std::map<QString, std::unique_ptr<Binding>> m_bindings;
    std::map<QString, std::function<void()>> m_deferred;
};

// Keeps a binding unit's generated registration with its settings for the
// first use of the unit's name.
void deferRegistration(const QString& unit, void (*registerUnit)(const BindingSettings&),
                       const BindingSettings& settings);

} // namespace soap
