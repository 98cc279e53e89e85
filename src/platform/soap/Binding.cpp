/*
 * Resolves a contract's namespace labels to URIs for one binding. Labels are defined first, with
 * the installation settings taking precedence over the built-in default, and later lookups read
 * the resulting map.
 */
#include "platform/soap/Binding.h"

#include "platform/soap/SoapError.h"

namespace soap {

Binding::Binding(const QString& name, const BindingSettings& settings)
    : m_name(name), m_settings(settings), m_types(&Binding::resolve, this)
{
}

void Binding::defineNamespace(const char* label, const QString& defaultUri)
{
    const QString key = QString::fromUtf8(label);
    m_namespaces.insert(key, m_settings.namespaces.value(key, defaultUri));
}

QString Binding::ns(const char* label) const
{
    // A null or empty label means no namespace, while an undefined one throws.
    if (!label || !*label) return {};
    const auto it = m_namespaces.constFind(QString::fromUtf8(label));
    if (it == m_namespaces.cend())
        throw SoapError(
            QStringLiteral("binding %1 has no namespace %2").arg(m_name, QString::fromUtf8(label)));
    return *it;
}

// The type registry receives this function with the binding's address, hence the cast back from
// void.
QString Binding::resolve(const void* binding, const char* label)
{
    return static_cast<const Binding*>(binding)->ns(label);
}

} // namespace soap
