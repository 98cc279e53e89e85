#pragma once

#include <QProcess>
#include <QString>

namespace testsupport {

// A loopback FTP server (python3-pyftpdlib) for tests, started on 127.0.0.1 at
// a port the system chooses and stopped with the object. Its root is a
// folder the test owns; one account with full rights.
class FtpTestServer
{
public:
    enum class Mode
    {
        Serve,
        Stall // accepts connections and never answers
    };

    explicit FtpTestServer(const QString& root, const QString& user = QStringLiteral("otel"),
                           const QString& password = QStringLiteral("Gizli-Parola-9"),
                           Mode mode = Mode::Serve);
    ~FtpTestServer();
    FtpTestServer(const FtpTestServer&) = delete;
    FtpTestServer& operator=(const FtpTestServer&) = delete;

    bool started() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    // "127.0.0.1:<port>"
    QString host() const;
    QString user() const { return m_user; }
    QString password() const { return m_password; }

private:
    QProcess m_process;
    QString m_user;
    QString m_password;
    quint16 m_port = 0;
};

} // namespace testsupport
