#pragma once

#include "platform/soap/client/Binding.h"

#include <QString>

#include <map>
#include <memory>

namespace soap {

// The process-wide set of registered bindings, filled by the explicit
// registration functions that start-up calls.
class Bindings
{
public:
    static Bindings& instance();

    // The binding of that name; created on the first call, the later calls
    // return it unchanged (a repeated registration does nothing). created tells which.
    Binding& obtain(const QString& name, const BindingSettings& settings, bool* created);
    // Throws SoapError when the binding was never registered.
    const Binding& get(const QString& name) const;
    bool contains(const QString& name) const;
    // Drops a binding so that it can be registered again with other settings (tests).
    void remove(const QString& name);

private:
    std::map<QString, std::unique_ptr<Binding>> m_bindings;
};

} // namespace soap
