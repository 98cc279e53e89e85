#include "support/HttpStubServer.h"

#include <QString>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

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

quint16 boundPort(int fd)
{
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    return ntohs(addr.sin_port);
}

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

void sendAll(int fd, const QByteArray& data)
{
    qsizetype sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(fd, data.constData() + sent, size_t(data.size() - sent), MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += n;
    }
}

// Reads one request; false when the client closed before a complete one.
bool readRequest(int fd, HttpStubServer::Request& request)
{
    QByteArray data;
    char buffer[16384];
    qsizetype headerEnd = -1;
    qsizetype contentLength = 0;
    while (true) {
        if (headerEnd < 0 && (headerEnd = data.indexOf("\r\n\r\n")) >= 0) {
            const QList<QByteArray> lines = data.left(headerEnd).split('\n');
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
        }
        if (headerEnd >= 0 && data.size() >= headerEnd + 4 + contentLength) {
            request.body = data.mid(headerEnd + 4, contentLength);
            return true;
        }
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        data.append(buffer, n);
    }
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

} // namespace

QByteArray HttpStubServer::Request::header(const QByteArray& name) const
{
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) return h.second;
    return {};
}

HttpStubServer::HttpStubServer()
{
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
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_stopped.notify_all();
    const char wake = 'x';
    [[maybe_unused]] const ssize_t w = ::write(m_wakeWrite, &wake, 1);
    m_thread.join();
    ::close(m_listener);
    ::close(m_wakeRead);
    ::close(m_wakeWrite);
}

QString HttpStubServer::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
}

void HttpStubServer::answer(const QByteArray& body, int status, const QByteArray& contentType,
                            const QList<QPair<QByteArray, QByteArray>>& headers)
{
    std::lock_guard lock(m_mutex);
    m_replies.push_back({Reply::Kind::Answer, status, contentType, body, headers});
}

void HttpStubServer::stall()
{
    std::lock_guard lock(m_mutex);
    m_replies.push_back({Reply::Kind::Stall, 0, {}, {}});
}

void HttpStubServer::cut()
{
    std::lock_guard lock(m_mutex);
    m_replies.push_back({Reply::Kind::Cut, 0, {}, {}});
}

std::vector<HttpStubServer::Request> HttpStubServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

HttpStubServer::Request HttpStubServer::lastRequest() const
{
    std::lock_guard lock(m_mutex);
    return m_requests.empty() ? Request{} : m_requests.back();
}

quint16 HttpStubServer::closedPort()
{
    const int fd = listenOnLoopback();
    const quint16 port = boundPort(fd);
    ::close(fd);
    return port;
}

HttpStubServer::Reply HttpStubServer::nextReply()
{
    std::lock_guard lock(m_mutex);
    if (m_replies.empty()) return {Reply::Kind::Answer, 404, "text/plain", "no reply queued"};
    Reply r = m_replies.front();
    m_replies.pop_front();
    return r;
}

void HttpStubServer::serve()
{
    while (true) {
        pollfd fds[2] = {{m_listener, POLLIN, 0}, {m_wakeRead, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        handle(client);
        ::close(client);
        std::lock_guard lock(m_mutex);
        if (m_stopping) return;
    }
}

void HttpStubServer::handle(int client)
{
    // Connections are served one after the other, each answered once.
    Request request;
    if (!readRequest(client, request)) return;
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(request);
    }
    const Reply reply = nextReply();
    if (reply.kind == Reply::Kind::Cut) return;
    if (reply.kind == Reply::Kind::Stall) {
        std::unique_lock lock(m_mutex);
        m_stopped.wait(lock, [this] { return m_stopping; });
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonOf(reply.status) + "\r\n";
    head += "Content-Type: " + reply.contentType + "\r\n";
    for (const auto& h : reply.headers)
        head += h.first + ": " + h.second + "\r\n";
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
    sendAll(client, head + reply.body);
}

} // namespace testsupport
