#pragma once

#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

#include <QString>

#include <memory>

namespace net {

// Blocking HTTP/HTTPS client on libcurl; runs on the calling thread.
// TLS peer and host verification are always on; redirects are not followed.
class HttpClient
{
public:
    struct Options
    {
        // Bounds the connect (TLS included) alone.
        int connectTimeoutMs = 30000;
        // Longest silence once connected, while the request goes out and the
        // answer comes in; a slow answer that keeps arriving is not cut.
        int receiveTimeoutMs = 60000;
        // "http://host:port"; empty for a direct connection.
        QString proxy;
        QString proxyUser;
        QString proxyPassword;
        qint64 maxResponseBytes = 64LL * 1024 * 1024;
        // Cookies the servers set are kept with the client and sent back.
        bool keepCookies = false;
        // A PEM file of further trusted certificate authorities, trusted beside
        // the system's; verification stays on. Empty: the system's only.
        QString extraCaFile;
    };

    HttpClient() = default;
    explicit HttpClient(const Options& options) : m_options(options) {}

    const Options& options() const { return m_options; }
    void setOptions(const Options& options) { m_options = options; }

    // Sends the request and returns the answer of any HTTP status. A GET
    // with a body sends it. Throws NetworkError when no complete answer arrives.
    HttpResponse send(const HttpRequest& request) const;

private:
    struct CookieStore;

    Options m_options;
    // Shared by the copies of a client; made at the first request that keeps cookies.
    mutable std::shared_ptr<CookieStore> m_cookies;
};

} // namespace net
