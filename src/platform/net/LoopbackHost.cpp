/*
 * Judges from the text of an address alone, with no name lookup, whether it goes out as plain http
 * and to which host. authorityOf uses schemeOf to cut out the part before the path, and
 * hostOfAuthority takes the host from it, giving an empty text when in doubt. isLoopbackHost
 * accepts a short list of exact spellings. An empty host is not among them, so a doubtful address
 * counts as another computer.
 */
#include "platform/net/LoopbackHost.h"

#include <QStringList>

namespace net {
namespace {

// True for an empty text, which hostOfAuthority relies on for an address without a port.
// QChar::isDigit would also accept digits of other scripts.
bool isAsciiDigits(QStringView s)
{
    for (const QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// One octet of an address as the resolver writes it: 0-255, no leading zero.
bool isCanonicalOctet(QStringView s)
{
    if (s.isEmpty() || s.size() > 3 || !isAsciiDigits(s)) return false;
    if (s.size() > 1 && s.front() == u'0') return false;
    return s.toInt() <= 255;
}

// The count of four refuses "127.1" as well as "127.0.0.1.", whose trailing dot gives a fifth,
// empty part.
bool isCanonicalLoopbackQuad(const QString& host)
{
    const QStringList octets = host.split(u'.');
    if (octets.size() != 4 || octets.first() != QLatin1String("127")) return false;
    for (const QString& octet : octets)
        if (!isCanonicalOctet(octet)) return false;
    return true;
}

// Characters an authority may hold: unreserved, sub-delims, ':', '@', '%', brackets.
bool isAuthorityCharacter(QChar c)
{
    // Must come first: isLetterOrNumber also accepts letters beyond ASCII.
    if (c.unicode() > 0x7E) return false;
    return c.isLetterOrNumber() || QStringView(u"-._~!$&'()*+,;=:@%[]").contains(c);
}

// scheme, or empty when address starts with none.
QString schemeOf(const QString& address)
{
    const qsizetype colon = address.indexOf(u':');
    // Covers both no colon (-1) and one at the very start (0).
    if (colon <= 0) return {};
    for (qsizetype i = 0; i < colon; ++i) {
        const QChar c = address.at(i);
        const bool ok = c.unicode() < 0x80 &&
                        (c.isLetter() || (i > 0 && (c.isDigit() || c == u'+' || c == u'-' || c == u'.')));
        if (!ok) return {};
    }
    // As the client guesses: a scheme only when a "/" follows the colon;
    // "host:port/..." and "user:password@host" have none and go out as http.
    if (!address.mid(colon + 1).startsWith(u'/')) return {};
    return address.left(colon);
}

QString authorityOf(const QString& address)
{
    const QString scheme = schemeOf(address);
    QString rest = scheme.isEmpty() ? address : address.mid(scheme.size() + 1);
    if (!scheme.isEmpty()) {
        if (!rest.startsWith(QLatin1String("//"))) return {};
        rest = rest.mid(2);
    }
    // The earliest separator ends the authority: "h?a=/b" is cut at the "?", not at the later "/".
    qsizetype end = rest.size();
    for (const QChar separator : {u'/', u'?', u'#'}) {
        const qsizetype at = rest.indexOf(separator);
        if (at >= 0) end = qMin(end, at);
    }
    return rest.left(end);
}

// The host of an authority; empty when it cannot be read one way only.
QString hostOfAuthority(const QString& authority)
{
    for (const QChar c : authority)
        if (!isAuthorityCharacter(c)) return {};
    if (authority.count(u'@') > 1) return {};
    // Without an "@" indexOf gives -1, so the cut starts at 0 and keeps everything.
    QString hostPort = authority.mid(authority.indexOf(u'@') + 1);
    QString port;
    // Brackets are handled first because the address inside has colons of its own: "[::1]:80"
    // gives the host "[::1]" and the port "80".
    if (hostPort.startsWith(u'[')) {
        const qsizetype close = hostPort.indexOf(u']');
        if (close < 0) return {};
        port = hostPort.mid(close + 1);
        hostPort = hostPort.left(close + 1);
        if (!port.isEmpty() && !port.startsWith(u':')) return {};
        port = port.mid(1);
    } else {
        const qsizetype colon = hostPort.indexOf(u':');
        if (colon >= 0) {
            port = hostPort.mid(colon + 1);
            hostPort = hostPort.left(colon);
        }
        if (hostPort.contains(u']')) return {};
    }
    // Also refuses a second colon: "a:b:c" leaves "b:c" as the port.
    if (!isAsciiDigits(port)) return {};
    return hostPort;
}

} // namespace

bool isLoopbackHost(const QString& host)
{
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
           host == QLatin1String("::1") || host == QLatin1String("[::1]") || isCanonicalLoopbackQuad(host);
}

// An authority that cannot be read one way only comes back whole.
QString urlHost(const QString& address)
{
    const QString authority = authorityOf(address.trimmed());
    const QString host = hostOfAuthority(authority);
    return host.isEmpty() ? authority : host;
}

bool isPlainHttp(const QString& address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty()) return false;
    const QString scheme = schemeOf(trimmed);
    return scheme.isEmpty() || scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0;
}

bool isPlainHttpOffThisComputer(const QString& address)
{
    return isPlainHttp(address) && !isLoopbackHost(hostOfAuthority(authorityOf(address.trimmed())));
}

} // namespace net
