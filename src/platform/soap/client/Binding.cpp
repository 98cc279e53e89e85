/*
 * Maps a contract's namespace labels to URIs for one binding, letting the installation settings
 * replace the defaults. Definitions must precede lookups, and a label keeps the URI it first
 * received.
 */
#include "platform/soap/client/Binding.h"

#include "platform/soap/SoapError.h"

namespace soap {

Binding::Binding(const QString& name, const BindingSettings& settings)
    : m_name(name), m_settings(settings), m_types(&Binding::resolve, this)
{
}

void Binding::defineNamespace(const char* label, const QString& defaultUri)
{
    const QString key = QString::fromUtf8(label);
    // The override is applied before the comparison below, so two units with different defaults
    // agree when the settings give the label one URI.
    const QString uri = m_settings.namespaces.value(key, defaultUri);
    const auto it = m_namespaces.constFind(key);
    // Units whose types share a binding must not give one label two meanings.
    if (it != m_namespaces.cend() && *it != uri)
        throw SoapError(
            QStringLiteral("binding %1 already has namespace %2 as %3, not %4").arg(m_name, key, *it, uri));
    m_namespaces.insert(key, uri);
}

QString Binding::ns(const char* label) const
{
    if (!label || !*label) return {};
    const auto it = m_namespaces.constFind(QString::fromUtf8(label));
    // An undefined label throws, unlike an empty one, which stands for no namespace.
    if (it == m_namespaces.cend())
        throw SoapError(
            QStringLiteral("binding %1 has no namespace %2").arg(m_name, QString::fromUtf8(label)));
    return *it;
}

// A static function with an untyped pointer lets the type registry look labels up in this binding.
QString Binding::resolve(const void* binding, const char* label)
{
    return static_cast<const Binding*>(binding)->ns(label);
}

} // namespace soap
