/*
 * Decides whether a plain http address may be used under a binding's policy, throwing when it may
 * not.
 */
#include "platform/soap/PlainHttpCheck_p.h"

#include "platform/soap/TransportError.h"

#include <QRegularExpression>
#include <QUrl>

namespace soap::detail {

bool isLoopbackHost(const QString& host)
{
    static const QRegularExpression ipv4Loopback(QStringLiteral(
        "\\A127\\.(25[0-5]|2[0-4]\\d|1?\\d?\\d)\\.(25[0-5]|2[0-4]\\d|1?\\d?\\d)\\.(25[0-5]|2[0-4]"
        "\\d|1?\\d?\\d)\\z"));
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
           host == QLatin1String("::1") || ipv4Loopback.match(host).hasMatch();
}

void checkPlainHttp(const QString& address, BindingSettings::PlainHttp policy)
{
    const QUrl url(address.trimmed());
    // An empty address has an empty scheme and returns here.
    if (url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0) return;
    if (policy == BindingSettings::PlainHttp::Always) return;
    // QUrl gives an IPv6 host without its brackets, which is why "::1" is compared bare.
    if (policy == BindingSettings::PlainHttp::LoopbackOnly && isLoopbackHost(url.host())) return;
    throw TransportError(TransportError::Kind::PlainHttpRefused,
                         QStringLiteral("plain http to %1 is not allowed; use https").arg(url.host()));
}

} // namespace soap::detail
