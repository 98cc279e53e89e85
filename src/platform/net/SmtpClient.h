#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace net {

// One mail: plain or HTML UTF-8 text, attachments sent base64 under their
// file names, the subject encoded for headers (RFC 2047).
struct MailMessage
{
    QString fromAddress;
    QString fromName;
    QStringList to;
    QStringList cc;
    QString subject;
    QString body;
    bool html = false;
    QStringList attachments; // local file paths
};

// Blocking SMTP client on libcurl. One connection is kept between sends until
// disconnect(). TLS is at least 1.2 and the peer is always verified (the CA
// file, or the system store when it is empty). A login never travels in clear
// text: with a user and TLS set to None the client requires STARTTLS.
// Failures throw NetworkError; no message holds the password.
class SmtpClient
{
public:
    enum class Tls
    {
        None,     // no TLS (only without a login)
        Implicit, // smtps://, TLS from the first byte
        StartTls, // smtp:// with STARTTLS that must succeed
    };

    struct Options
    {
        QString host;
        int port = 587;
        QString user;
        QString password;
        Tls tls = Tls::StartTls;
        QString caFile;
        int timeoutMs = 60000;
    };

    SmtpClient();
    ~SmtpClient();
    SmtpClient(const SmtpClient&) = delete;
    SmtpClient& operator=(const SmtpClient&) = delete;

    // Opens the connection and logs in (an empty host is refused).
    void connectTo(const Options& options);
    void disconnect();
    bool isConnected() const;

    // Sends over the open connection; throws NetworkError (InvalidRequest for
    // a bad address or a missing attachment).
    void send(const MailMessage& message);

    // An address usable on the command line of the protocol: no CR or LF, no
    // leading "-", not empty.
    static bool isPlainAddress(const QString& address);
    // "=?UTF-8?B?...?=" for text outside printable ASCII, else the text.
    static QByteArray encodedHeaderText(const QString& text);

private:
    struct Handle;
    std::unique_ptr<Handle> m_handle;
    Options m_options;
};

} // namespace net
