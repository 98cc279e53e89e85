#include "platform/soap/client/PlainHttpCheck_p.h"

#include "platform/soap/TransportError.h"

#include <QUrl>

namespace soap::detail {

void checkPlainHttp(const QString& address, BindingSettings::PlainHttp policy)
{
    const QUrl url(address.trimmed());
    if (url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0) return;
    if (policy == BindingSettings::PlainHttp::Always) return;
    if (policy == BindingSettings::PlainHttp::LoopbackOnly && net::isLoopbackHost(url.host())) return;
    throw TransportError(TransportError::Kind::PlainHttpRefused,
                         QStringLiteral("plain http to %1 is not allowed; use https").arg(url.host()));
}

} // namespace soap::detail
