#pragma once

#include "platform/soap/client/BindingSettings.h"
#include "platform/soap/contract/InvokableRegistry.h"
#include "platform/soap/contract/TypeRegistry.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace soap {

// The registries of one binding unit with its installation settings.
class Binding
{
public:
    Binding(const QString& name, const BindingSettings& settings);

    const QString& name() const { return m_name; }
    const BindingSettings& settings() const { return m_settings; }

    // Declares a namespace label with its built-in value; the settings may override it.
    // A label declared again must keep its URI (SoapError otherwise).
    void defineNamespace(const char* label, const QString& defaultUri);
    QString ns(const char* label) const;

    // Element names (local, case-insensitive) the monitor masks besides the usual secret names.
    void addSecretElement(const QString& localName) { m_secretElements << localName; }
    const QStringList& secretElements() const { return m_secretElements; }

    TypeRegistry& types() { return m_types; }
    const TypeRegistry& types() const { return m_types; }
    InvokableRegistry& interfaces() { return m_interfaces; }
    const InvokableRegistry& interfaces() const { return m_interfaces; }

private:
    static QString resolve(const void* binding, const char* label);

    QString m_name;
    BindingSettings m_settings;
    QHash<QString, QString> m_namespaces;
    QStringList m_secretElements;
    TypeRegistry m_types;
    InvokableRegistry m_interfaces;
};

} // namespace soap
