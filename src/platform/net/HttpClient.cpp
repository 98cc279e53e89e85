/*
 * Performs one blocking HTTP exchange per send call, each on a libcurl handle of its own. The
 * request is checked first, then the options, headers and callbacks are set and curl_easy_perform
 * runs the exchange. The callbacks all work on one Transfer on the stack of send: they fill the
 * response and note why they stopped a transfer. send looks at those notes before the curl result,
 * because the curl code for a stopped transfer does not tell the cause. Cookies are what one
 * exchange can leave for the next, through a CookieStore.
 */
#include "platform/net/HttpClient.h"

#include "platform/net/NetworkError.h"

#include "platform/net/CurlSupport_p.h"

#include <chrono>
#include <memory>

namespace net {

namespace {

using detail::CurlDeleter;
using detail::ensureCurlInitialised;
using detail::kindOf;
using detail::SlistDeleter;

// NUL counts as well: the texts reach curl as C strings, which would end there.
bool holdsLineBreak(const QByteArray& text)
{
    return text.contains('\r') || text.contains('\n') || text.contains('\0');
}

void checkRequest(const HttpRequest& request)
{
    const QByteArray url = request.url.toUtf8();
    if (!(url.startsWith("http://") || url.startsWith("https://")))
        throw NetworkError(NetworkError::Kind::InvalidRequest,
                           QStringLiteral("not an http(s) address: %1").arg(request.url));
    if (holdsLineBreak(url) || url.contains(' '))
        throw NetworkError(NetworkError::Kind::InvalidRequest, QStringLiteral("address holds a line break"));
    if (holdsLineBreak(request.method) || request.method.isEmpty())
        throw NetworkError(NetworkError::Kind::InvalidRequest, QStringLiteral("invalid method"));
    // A colon in a name would move the point where name and value part, and a line break in either
    // would start a further header line.
    for (const auto& h : request.headers) {
        if (h.first.isEmpty() || holdsLineBreak(h.first) || h.first.contains(':') || holdsLineBreak(h.second))
            throw NetworkError(
                NetworkError::Kind::InvalidRequest,
                QStringLiteral("header %1 holds a line break").arg(QString::fromLatin1(h.first)));
    }
}

using Clock = std::chrono::steady_clock;

// The read time-out: the longest silence from the moment the connection stands
// until the answer is complete. Sending the request counts as activity, as
// every header line and body piece received does.
struct SilenceWatch
{
    std::chrono::milliseconds limit{0};
    bool connected = false;
    // Read only once connected is set; onConnected sets both before the request goes out.
    Clock::time_point lastActivity;
    // The byte counts seen by the last onProgress call that found a change; a difference in either
    // direction means activity.
    curl_off_t lastSent = 0;
    curl_off_t lastReceived = 0;
    // Tells send that the watch ended the transfer.
    bool expired = false;

    void heard() { lastActivity = Clock::now(); }
};

// The user pointer of all four callbacks. It must outlive curl_easy_perform, which it does as a
// local of send.
struct Transfer
{
    HttpResponse response;
    qint64 maxBytes = 0;
    bool tooLarge = false;
    SilenceWatch silence;
};

// Called once the connection (and TLS) stands, right before the request goes out.
int onConnected(void* user, char*, char*, int, int)
{
    auto* t = static_cast<Transfer*>(user);
    // The clock starts here, so time spent connecting is not counted as silence.
    t->silence.connected = true;
    t->silence.heard();
    return CURL_PREREQFUNC_OK;
}

// libcurl calls it at least about once a second while a transfer runs.
int onProgress(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent)
{
    SilenceWatch& watch = static_cast<Transfer*>(user)->silence;
    // The connect time-out governs until the connection stands; 0 is no read time-out.
    if (!watch.connected || watch.limit.count() <= 0) return 0;
    if (sent != watch.lastSent || received != watch.lastReceived) {
        watch.lastSent = sent;
        watch.lastReceived = received;
        watch.heard();
        return 0;
    }
    // With a limit of 60000 ms and the last activity at second 10, the first call after second 70
    // ends the transfer. The cut can come late by the time between two calls. A result other than
    // 0 makes curl abort.
    watch.expired = Clock::now() - watch.lastActivity > watch.limit;
    return watch.expired ? 1 : 0;
}

// A return value smaller than n makes curl end the transfer with a write error; tooLarge records
// that the cap was the reason.
size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    t->silence.heard();
    const size_t n = size * count;
    // Tested before appending, so the body never grows past the cap. With maxBytes 100 and 90
    // bytes held, a piece of 10 is taken and one of 11 is refused.
    if (t->response.body.size() + qint64(n) > t->maxBytes) {
        t->tooLarge = true;
        return 0;
    }
    t->response.body.append(data, qsizetype(n));
    return n;
}

// curl hands over one header line per call, the status line and the closing blank line included.
// Lines without a name before a colon are skipped, yet n is returned for them too, since any other
// value would end the transfer.
size_t onHeader(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    t->silence.heard();
    const size_t n = size * count;
    const QByteArray line = QByteArray(data, qsizetype(n)).trimmed();
    if (line.startsWith("HTTP/")) {
        t->response.headers.clear(); // a new status line (100 Continue) starts a new header block
    } else if (const qsizetype colon = line.indexOf(':'); colon > 0) {
        t->response.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    return n;
}

} // namespace

// Owns the curl share handle through which the short-lived handles of successive send calls see
// the same cookies. share is null when curl could not create it; cookies then last for a single
// exchange.
struct HttpClient::CookieStore
{
    CookieStore() : share(curl_share_init())
    {
        if (share) curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    }
    ~CookieStore()
    {
        if (share) curl_share_cleanup(share);
    }
    // A copied store would clean up the same share handle twice; copies of a client hold the same
    // store by shared_ptr instead.
    CookieStore(const CookieStore&) = delete;
    CookieStore& operator=(const CookieStore&) = delete;

    CURLSH* share;
};

HttpResponse HttpClient::send(const HttpRequest& request) const
{
    checkRequest(request);
    ensureCurlInitialised();

    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) throw NetworkError(NetworkError::Kind::Transfer, QStringLiteral("libcurl handle not created"));
    CURL* c = curl.get();

    const QByteArray url = request.url.toUtf8();
    // curl copies string options, so the byte arrays need not outlive the call. The request body
    // and the header list further down are not copied.
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps curl from using signals for its time-outs, which would be unfit for a program with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // The system's CA folder stays in use beside the extra bundle file.
    const QByteArray extraCaFile = m_options.extraCaFile.toLocal8Bit();
    if (!extraCaFile.isEmpty()) curl_easy_setopt(c, CURLOPT_CAINFO, extraCaFile.constData());
    // The connect time-out bounds the connect alone; no limit on the whole exchange.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(m_options.connectTimeoutMs));

    const QByteArray proxy = m_options.proxy.toUtf8();
    const QByteArray proxyUser = m_options.proxyUser.toUtf8();
    const QByteArray proxyPassword = m_options.proxyPassword.toUtf8();
    // An empty proxy string switches off proxies taken from the environment.
    curl_easy_setopt(c, CURLOPT_PROXY, proxy.constData());
    // Name and password go in as separate options, so a colon in either needs no escaping.
    if (!proxy.isEmpty() && !proxyUser.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, proxyUser.constData());
        curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, proxyPassword.constData());
    }

    if (m_options.keepCookies) {
        // A client copied before its first cookie-keeping request still holds a null pointer here
        // and makes a store of its own.
        if (!m_cookies) m_cookies = std::make_shared<CookieStore>();
        curl_easy_setopt(c, CURLOPT_COOKIEFILE, ""); // the cookie engine, without a file
        if (m_cookies->share) curl_easy_setopt(c, CURLOPT_SHARE, m_cookies->share);
    }

    // Any other method, and a GET with a body, takes the branch below: the body is set as for a
    // POST and the custom method replaces the verb.
    if (request.method == "GET" && request.body.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.method.constData());
        // curl keeps only this pointer; the body belongs to request, which lives until send
        // returns. The explicit size lets the body hold NUL bytes.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    }

    std::unique_ptr<curl_slist, SlistDeleter> headers;
    QList<QByteArray> lines;
    lines.reserve(request.headers.size() + 1);
    lines.append("Expect:"); // no 100-continue round trip
    for (const auto& h : request.headers)
        lines.append(h.first + ": " + h.second);
    // release has to come first: from the second line on, curl_slist_append returns the same head,
    // and resetting the owner to a head it still held would free the list.
    for (const QByteArray& line : lines)
        headers.reset(curl_slist_append(headers.release(), line.constData()));
    // The list is not copied, so headers must stay alive until the exchange is over.
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    Transfer transfer;
    transfer.maxBytes = m_options.maxResponseBytes;
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &transfer);
    transfer.silence.limit = std::chrono::milliseconds(m_options.receiveTimeoutMs);
    curl_easy_setopt(c, CURLOPT_PREREQFUNCTION, onConnected);
    curl_easy_setopt(c, CURLOPT_PREREQDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
    // curl calls the progress function only when this is switched off; without it the read
    // time-out would never act.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);

    // Starts empty, so that an error for which curl writes no text falls back to
    // curl_easy_strerror.
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode code = curl_easy_perform(c);
    if (transfer.tooLarge)
        throw NetworkError(NetworkError::Kind::TooLarge,
                           QStringLiteral("response larger than %1 bytes").arg(m_options.maxResponseBytes));
    if (transfer.silence.expired)
        throw NetworkError(NetworkError::Kind::Timeout,
                           QStringLiteral("no answer for %1 ms").arg(m_options.receiveTimeoutMs));
    if (code != CURLE_OK) {
        const QString detail =
            errorText[0] ? QString::fromUtf8(errorText) : QString::fromUtf8(curl_easy_strerror(code));
        throw NetworkError(kindOf(code), detail);
    }
    // curl writes a long through this pointer, so the variable cannot be an int.
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    transfer.response.status = int(status);
    // A member of a local is not moved on its own; without std::move the whole body would be
    // passed on as a copy of the QByteArray.
    return std::move(transfer.response);
}

} // namespace net
