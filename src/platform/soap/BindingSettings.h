#pragma once

#include <QHash>
#include <QString>

namespace soap {

// Installation settings of one binding, bound when it is registered.
struct BindingSettings
{
    // Namespace URIs by the contract's labels; a missing label takes the contract's default.
    QHash<QString, QString> namespaces;
    // Base address ("https://host[:port]") of the service; empty when not configured.
    QString serviceHost;
};

} // namespace soap
