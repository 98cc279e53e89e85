#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>

namespace testsupport {

// Loopback SMTP servers (python3-aiosmtpd) for tests, on ports the system
// chooses, with a certificate for 127.0.0.1 made in Folder: a STARTTLS-required
// listener, an implicit-TLS one, an implicit one of at most TLS 1.1 and one
// without TLS. One account; AUTH is refused before TLS. Connections, logins
// (user and result) and messages are recorded.
class SmtpTestServer
{
public:
    enum Listener
    {
        StartTls,
        Implicit,
        OldTls,
        Plain
    };

    explicit SmtpTestServer(const QString& Folder, const QString& User = QStringLiteral("otel@korvana.test"),
                            const QString& Password = QStringLiteral("Posta-Parola-7"));
    ~SmtpTestServer();
    SmtpTestServer(const SmtpTestServer&) = delete;
    SmtpTestServer& operator=(const SmtpTestServer&) = delete;

    bool started() const { return m_ports[0] != 0; }
    quint16 port(Listener L) const { return m_ports[L]; }
    QString caFile() const;
    QString user() const { return m_user; }
    QString password() const { return m_password; }

    // Recorded events: {"event": "connect"|"auth"|"message", "listener": ..., ...}.
    QList<QJsonObject> events(const QString& Kind = QString()) const;
    int connections() const { return int(events(QStringLiteral("connect")).size()); }
    QList<QJsonObject> messages() const { return events(QStringLiteral("message")); }
    // The raw text of the server's log (for "the password appears nowhere").
    QByteArray rawLog() const;

private:
    QProcess m_process;
    QString m_folder;
    QString m_user;
    QString m_password;
    quint16 m_ports[4] = {0, 0, 0, 0};
};

} // namespace testsupport
