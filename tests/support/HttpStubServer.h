#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

#include <QString>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace testsupport {

// A loopback HTTP server for tests: listens on 127.0.0.1 at a port the system
// chooses, serves on its own thread (so a blocking client cannot deadlock it),
// records every request and answers from queued replies. In TLS mode it
// speaks HTTPS with a certificate for 127.0.0.1 made at start with openssl.
class HttpStubServer
{
public:
    enum class Transport
    {
        Plain,
        Tls
    };

    struct Request
    {
        QByteArray method;
        QByteArray path;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;

        QByteArray header(const QByteArray& name) const;
    };

    struct Reply
    {
        enum class Kind
        {
            Answer,
            Stall,
            Cut
        };
        Kind kind = Kind::Answer;
        int status = 200;
        QByteArray contentType = "text/xml; charset=utf-8";
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers; // further header lines
        // Above 1: an answer sent in that many pieces, gapMs apart.
        int pieces = 1;
        int gapMs = 0;
    };

    explicit HttpStubServer(Transport transport = Transport::Plain);
    ~HttpStubServer();
    HttpStubServer(const HttpStubServer&) = delete;
    HttpStubServer& operator=(const HttpStubServer&) = delete;

    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>" (TLS: "https://...") followed by path.
    QString url(const QString& path = QStringLiteral("/")) const;
    // TLS mode: the server's self-signed certificate (PEM), the CA file a client trusts it with.
    QString certificateFile() const;

    // Replies are used in order; without one the server answers 404.
    void answer(const QByteArray& body, int status = 200,
                const QByteArray& contentType = "text/xml; charset=utf-8",
                const QList<QPair<QByteArray, QByteArray>>& headers = {});
    // Reads the request and then holds the connection without answering until the server stops.
    void stall();
    // Reads the request and closes the connection without an answer.
    void cut();
    // Answers in that many pieces of the whole answer (status line, headers and
    // body), gapMs apart: slow in total, never silent longer than gapMs.
    void trickle(const QByteArray& body, int pieces, int gapMs);

    std::vector<Request> requests() const;
    Request lastRequest() const;

    // A port on 127.0.0.1 where nothing listens.
    static quint16 closedPort();

private:
    struct Tls;
    class Channel;

    void serve();
    void handle(Channel& client);
    void sendInPieces(Channel& client, const QByteArray& answer, const Reply& reply);
    Reply nextReply();

    int m_listener = -1;
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    quint16 m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_stopping = false;
    std::deque<Reply> m_replies;
    std::vector<Request> m_requests;
    std::unique_ptr<Tls> m_tls;
};

} // namespace testsupport
