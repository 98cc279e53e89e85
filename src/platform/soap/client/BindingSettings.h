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

    // Whether an endpoint or WSDL location may be plain http://.
    enum class PlainHttp
    {
        LoopbackOnly, // only to this computer (127.0.0.0/8, ::1, localhost)
        Never,
        Always
    };
    PlainHttp plainHttp = PlainHttp::LoopbackOnly;
};

} // namespace soap
