/*
 * Starts the Python FTP server script as a child process and learns its port from the first line
 * it prints. The constructor blocks until that line is there, so host() is usable right after it.
 */
#include "support/FtpTestServer.h"

#include <QFile>

namespace testsupport {

namespace {

QString pythonProgram()
{
    // The system interpreter holds the Debian package of the server.
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                             : QStringLiteral("python3");
}

} // namespace

FtpTestServer::FtpTestServer(const QString& root, const QString& user, const QString& password, Mode mode)
    : m_user(user), m_password(password)
{
    QStringList arguments{QStringLiteral(FTP_TEST_SERVER_SCRIPT)};
    if (mode == Mode::Stall)
        arguments << QStringLiteral("--stall");
    else
        arguments << QStringLiteral("--root") << root << QStringLiteral("--user") << user
                  << QStringLiteral("--password") << password;
    // Errors go to the test's own error output and stay out of the output the port is read from.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(pythonProgram(), arguments);
    if (!m_process.waitForStarted(5000)) return;
    while (!m_process.canReadLine() && m_process.waitForReadyRead(10000)) {
    }
    // A missing line or one that is no number gives 0, which started() reports as false.
    m_port = quint16(m_process.readLine().trimmed().toUInt());
}

FtpTestServer::~FtpTestServer()
{
    if (m_process.state() == QProcess::NotRunning) return;
    // Waiting after the kill reaps the child before m_process is destroyed.
    m_process.kill();
    m_process.waitForFinished(5000);
}

QString FtpTestServer::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

} // namespace testsupport
