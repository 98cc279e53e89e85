#include "platform/net/LoopbackHost.h"

#include <QRegularExpression>
#include <QUrl>

namespace net {

bool isLoopbackHost(const QString& host)
{
    static const QRegularExpression ipv4Loopback(QStringLiteral(
        "\\A127\\.(25[0-5]|2[0-4]\\d|1?\\d?\\d)\\.(25[0-5]|2[0-4]\\d|1?\\d?\\d)\\.(25[0-5]|2[0-4]"
        "\\d|1?\\d?\\d)\\z"));
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
           host == QLatin1String("::1") || ipv4Loopback.match(host).hasMatch();
}

bool isPlainHttpOffThisComputer(const QString& address)
{
    const QUrl url(address.trimmed());
    return url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 &&
           !isLoopbackHost(url.host());
}

} // namespace net
