/*
 * Decides by policy whether a plain http address may be used, and throws with the host alone in
 * the message when it may not.
 */
#include "platform/soap/client/PlainHttpCheck_p.h"

#include "platform/soap/TransportError.h"

namespace soap::detail {

void checkPlainHttp(const QString& address, BindingSettings::PlainHttp policy)
{
    if (!net::isPlainHttp(address) || policy == BindingSettings::PlainHttp::Always) return;
    if (policy == BindingSettings::PlainHttp::LoopbackOnly && !net::isPlainHttpOffThisComputer(address))
        return;
    throw TransportError(
        TransportError::Kind::PlainHttpRefused,
        QStringLiteral("plain http to %1 is not allowed; use https").arg(net::urlHost(address)));
}

} // namespace soap::detail
