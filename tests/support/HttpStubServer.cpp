#include "support/HttpStubServer.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace testsupport {

namespace {

sockaddr_in loopback(quint16 port)
{
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return addr;
}

// Asks the system for the port, which is unknown to the caller after a bind to port 0.
quint16 boundPort(int fd)
{
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    return ntohs(addr.sin_port);
}

// The socket already listens on return, so a client can connect before the serving thread first
// polls; the connection waits in the backlog.
int listenOnLoopback()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    sockaddr_in addr = loopback(0);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        throw std::runtime_error("bind/listen on 127.0.0.1 failed");
    }
    return fd;
}

QByteArray reasonOf(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// A self-signed certificate and key for 127.0.0.1 in Folder; throws when openssl fails.
void makeCertificate(const QString& Folder)
{
    QProcess openssl;
    // The key is left unencrypted (-nodes) so that it loads without a passphrase. The address is
    // also given as subjectAltName, where clients check an IP, and CA:TRUE lets a client use the
    // certificate as its own CA file.
    openssl.start(
        QStringLiteral("openssl"),
        {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
         QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
         QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
         QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
         QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-addext"),
         QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-keyout"),
         Folder + QStringLiteral("/key.pem"), QStringLiteral("-out"), Folder + QStringLiteral("/cert.pem")});
    if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit ||
        openssl.exitCode() != 0)
        throw std::runtime_error("openssl could not make the stub's certificate: " +
                                 openssl.readAllStandardError().toStdString());
}

} // namespace

// Owns the certificate folder and the TLS context. The folder lives as long as the server, so the
// path from certificateFile() stays readable for clients.
struct HttpStubServer::Tls
{
    QTemporaryDir folder;
    SSL_CTX* context = nullptr;

    Tls()
    {
        // SSL_write has no counterpart to the MSG_NOSIGNAL used for plain sockets, so the signal
        // is ignored for the whole process.
        std::signal(SIGPIPE, SIG_IGN); // a client that hangs up never ends the test process
        if (!folder.isValid()) throw std::runtime_error("no temporary folder for the certificate");
        makeCertificate(folder.path());
        context = SSL_CTX_new(TLS_server_method());
        if (!context ||
            SSL_CTX_use_certificate_file(context, certificateFile().toLocal8Bit().constData(),
                                         SSL_FILETYPE_PEM) != 1 ||
            SSL_CTX_use_PrivateKey_file(
                context, (folder.path() + QStringLiteral("/key.pem")).toLocal8Bit().constData(),
                SSL_FILETYPE_PEM) != 1)
            throw std::runtime_error("TLS context of the stub not set up");
    }
    ~Tls() { SSL_CTX_free(context); }
    Tls(const Tls&) = delete;
    Tls& operator=(const Tls&) = delete;

    QString certificateFile() const { return folder.path() + QStringLiteral("/cert.pem"); }
};

// One accepted connection, plain or TLS.
class HttpStubServer::Channel
{
public:
    // Takes over fd and closes it at the end. Without a context the channel is plain and ready at
    // once; with one, the handshake runs here and blocks the serving thread.
    Channel(int fd, SSL_CTX* context) : m_fd(fd)
    {
        if (!context) return;
        m_ssl = SSL_new(context);
        SSL_set_fd(m_ssl, fd);
        m_ready = SSL_accept(m_ssl) == 1; // a client refusing the certificate ends here
    }
    ~Channel()
    {
        if (m_ssl) {
            // A closing notice makes sense only on a session whose handshake succeeded.
            if (m_ready) SSL_shutdown(m_ssl);
            SSL_free(m_ssl);
        }
        ::close(m_fd);
    }
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    bool ready() const { return m_ready; }

    // One write may take only part of the data, so it goes on from where the last one stopped. If
    // the client is gone, the rest is dropped silently.
    void sendAll(const QByteArray& data)
    {
        qsizetype sent = 0;
        while (sent < data.size()) {
            const qsizetype n = write(data.constData() + sent, data.size() - sent);
            if (n <= 0) return;
            sent += n;
        }
    }

    // Reads one request; false when the client closed before a complete one.
    bool readRequest(HttpStubServer::Request& request)
    {
        QByteArray data;
        char buffer[16384];
        qsizetype headerEnd = -1;
        qsizetype contentLength = 0;
        while (true) {
            // The head is parsed once, when its blank line first shows up. Example: a head of 40
            // bytes with Content-Length 5 is complete at 40 + 4 + 5 = 49 bytes; until then the
            // loop reads on.
            if (headerEnd < 0 && (headerEnd = data.indexOf("\r\n\r\n")) >= 0)
                contentLength = parseHead(data.left(headerEnd), request);
            if (headerEnd >= 0 && data.size() >= headerEnd + 4 + contentLength) {
                request.body = data.mid(headerEnd + 4, contentLength);
                return true;
            }
            const qsizetype n = read(buffer, sizeof buffer);
            if (n <= 0) return false;
            data.append(buffer, n);
        }
    }

private:
    // Fills the request and returns the body length, 0 without a Content-Length. "POST /a
    // HTTP/1.1" gives method POST and path /a. Lines are split at '\n' and trimmed, which also
    // removes the '\r'.
    static qsizetype parseHead(const QByteArray& head, HttpStubServer::Request& request)
    {
        qsizetype contentLength = 0;
        const QList<QByteArray> lines = head.split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.path = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0) continue;
            request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
            if (line.left(colon).trimmed().compare("Content-Length", Qt::CaseInsensitive) == 0)
                contentLength = line.mid(colon + 1).trimmed().toLongLong();
        }
        return contentLength;
    }

    // Both kinds of connection return 0 or less once the client has closed or failed, and
    // readRequest() relies on that.
    qsizetype read(char* buffer, qsizetype size)
    {
        if (m_ssl) return SSL_read(m_ssl, buffer, int(size));
        return ::recv(m_fd, buffer, size_t(size), 0);
    }
    qsizetype write(const char* data, qsizetype size)
    {
        if (m_ssl) return SSL_write(m_ssl, data, int(size));
        return ::send(m_fd, data, size_t(size), MSG_NOSIGNAL);
    }

    int m_fd;
    SSL* m_ssl = nullptr;
    bool m_ready = true;
};

// Names are compared without regard to case; of repeated headers the first one counts, and a
// missing one gives an empty value.
QByteArray HttpStubServer::Request::header(const QByteArray& name) const
{
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) return h.second;
    return {};
}

HttpStubServer::HttpStubServer(Transport transport)
{
    // The certificate comes first and the thread last: serve() uses m_tls, the listener and the
    // pipe without a lock, so they must be in place before it runs.
    if (transport == Transport::Tls) m_tls = std::make_unique<Tls>();
    m_listener = listenOnLoopback();
    m_port = boundPort(m_listener);
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    m_wakeRead = pipeFds[0];
    m_wakeWrite = pipeFds[1];
    m_thread = std::thread([this] { serve(); });
}

HttpStubServer::~HttpStubServer()
{
    {
        // The flag is set under the mutex so that a thread about to wait on m_stopped cannot miss
        // it.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_stopped.notify_all();
    const char wake = 'x';
    // Wakes serve() if it is in poll, where the condition variable does not reach it. The
    // descriptors are closed only after the join, when nothing polls them any more.
    [[maybe_unused]] const ssize_t w = ::write(m_wakeWrite, &wake, 1);
    m_thread.join();
    ::close(m_listener);
    ::close(m_wakeRead);
    ::close(m_wakeWrite);
}

QString HttpStubServer::url(const QString& path) const
{
    return (m_tls ? QStringLiteral("https") : QStringLiteral("http")) +
           QStringLiteral("://127.0.0.1:%1%2").arg(m_port).arg(path);
}

QString HttpStubServer::certificateFile() const
{
    return m_tls ? m_tls->certificateFile() : QString();
}

void HttpStubServer::answer(const QByteArray& body, int status, const QByteArray& contentType,
                            const QList<QPair<QByteArray, QByteArray>>& headers)
{
    std::lock_guard lock(m_mutex);
    m_replies.push_back({Reply::Kind::Answer, status, contentType, body, headers, 1, 0});
}

void HttpStubServer::stall()
{
    std::lock_guard lock(m_mutex);
    m_replies.push_back({Reply::Kind::Stall, 0, {}, {}, {}, 1, 0});
}

void HttpStubServer::cut()
{
    std::lock_guard lock(m_mutex);
    m_replies.push_back({Reply::Kind::Cut, 0, {}, {}, {}, 1, 0});
}

void HttpStubServer::trickle(const QByteArray& body, int pieces, int gapMs)
{
    std::lock_guard lock(m_mutex);
    m_replies.push_back({Reply::Kind::Answer, 200, "text/xml; charset=utf-8", body, {}, pieces, gapMs});
}

std::vector<HttpStubServer::Request> HttpStubServer::requests() const
{
    std::lock_guard lock(m_mutex);
    // Returns a copy made under the lock, since the serving thread may add to the list at any
    // moment.
    return m_requests;
}

HttpStubServer::Request HttpStubServer::lastRequest() const
{
    std::lock_guard lock(m_mutex);
    return m_requests.empty() ? Request{} : m_requests.back();
}

quint16 HttpStubServer::closedPort()
{
    // Lets the system choose a port by listening for a moment; once the socket is closed, a
    // connection attempt there is refused.
    const int fd = listenOnLoopback();
    const quint16 port = boundPort(fd);
    ::close(fd);
    return port;
}

HttpStubServer::Reply HttpStubServer::nextReply()
{
    std::lock_guard lock(m_mutex);
    // An empty queue is not an error: the client gets a 404 whose text tells the test what is
    // missing.
    if (m_replies.empty()) return {Reply::Kind::Answer, 404, "text/plain", "no reply queued", {}, 1, 0};
    Reply r = m_replies.front();
    m_replies.pop_front();
    return r;
}

void HttpStubServer::serve()
{
    while (true) {
        pollfd fds[2] = {{m_listener, POLLIN, 0}, {m_wakeRead, POLLIN, 0}};
        // There is no time limit, so an idle server sleeps until a client or the wake byte comes.
        // A poll interrupted by a signal is simply repeated.
        if (::poll(fds, 2, -1) < 0) continue;
        // Checked before the listener, so stopping wins over a client that connects at the same
        // time.
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        {
            // The block ends the channel, and with it the connection, before the mutex is taken
            // and the next client accepted.
            Channel channel(client, m_tls ? m_tls->context : nullptr);
            if (channel.ready()) handle(channel);
        }
        std::lock_guard lock(m_mutex);
        if (m_stopping) return;
    }
}

void HttpStubServer::handle(Channel& client)
{
    // Connections are served one after the other, each answered once.
    Request request;
    // A broken request is neither recorded nor does it use up a queued reply.
    if (!client.readRequest(request)) return;
    {
        std::lock_guard lock(m_mutex);
        // Recorded before the reply is sent, so a client that has its answer finds its request in
        // requests().
        m_requests.push_back(request);
    }
    const Reply reply = nextReply();
    // Returning is enough to cut: the Channel's destructor closes the connection.
    if (reply.kind == Reply::Kind::Cut) return;
    if (reply.kind == Reply::Kind::Stall) {
        std::unique_lock lock(m_mutex);
        // The condition is tested before and after each wake, so an earlier stop or a chance
        // wake-up does no harm. The wait frees the mutex for the test's thread.
        m_stopped.wait(lock, [this] { return m_stopping; });
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonOf(reply.status) + "\r\n";
    head += "Content-Type: " + reply.contentType + "\r\n";
    for (const auto& h : reply.headers)
        head += h.first + ": " + h.second + "\r\n";
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
    sendInPieces(client, head + reply.body, reply);
}

void HttpStubServer::sendInPieces(Channel& client, const QByteArray& answer, const Reply& reply)
{
    // Rounded up so that no more than reply.pieces pieces result: 100 bytes in 3 pieces give (100
    // + 2) / 3 = 34, sent as 34, 34 and 32. The minimum of 1 keeps the loop moving.
    const qsizetype pieceSize = std::max<qsizetype>(1, (answer.size() + reply.pieces - 1) / reply.pieces);
    for (qsizetype at = 0; at < answer.size(); at += pieceSize) {
        if (at > 0) {
            std::unique_lock lock(m_mutex);
            // Waits out the gap, but returns true at once when the server stops; the rest of the
            // answer is then dropped. The lock ends before sendAll(), so sending never blocks the
            // test's thread.
            if (m_stopped.wait_for(lock, std::chrono::milliseconds(reply.gapMs),
                                   [this] { return m_stopping; }))
                return;
        }
        client.sendAll(answer.mid(at, pieceSize));
    }
}

} // namespace testsupport
