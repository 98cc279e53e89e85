/*
 * Runs the server script as a child process and learns its four ports from the first line it
 * prints. What happens afterwards is known from events.log in the folder, read afresh on each
 * call, so the results show what has been written so far. The ports stay 0 if the process does not
 * start or the line does not have four parts.
 */
#include "support/SmtpTestServer.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace testsupport {

SmtpTestServer::SmtpTestServer(const QString& Folder, const QString& User, const QString& Password)
    : m_folder(Folder), m_user(User), m_password(Password)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                      : QStringLiteral("python3"),
                    {QStringLiteral("-W"), QStringLiteral("ignore"), QStringLiteral(SMTP_TEST_SERVER_SCRIPT),
                     QStringLiteral("--folder"), Folder, QStringLiteral("--user"), User,
                     QStringLiteral("--password"), Password});
    if (!m_process.waitForStarted(5000)) return;
    // Output may arrive in pieces, so this waits for a whole line; it gives up when a wait times
    // out or the process ends.
    while (!m_process.canReadLine() && m_process.waitForReadyRead(20000)) {
    }
    const QList<QByteArray> ports = m_process.readLine().trimmed().split(' ');
    if (ports.size() != 4) return;
    // The script must print the ports in the order of the Listener enum, which indexes this array.
    for (int i = 0; i < 4; ++i)
        m_ports[i] = quint16(ports[i].toUInt());
}

SmtpTestServer::~SmtpTestServer()
{
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.kill();
    m_process.waitForFinished(5000);
}

QString SmtpTestServer::caFile() const
{
    return QDir(m_folder).filePath(QStringLiteral("cert.pem"));
}

QByteArray SmtpTestServer::rawLog() const
{
    QFile file(QDir(m_folder).filePath(QStringLiteral("events.log")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<QJsonObject> SmtpTestServer::events(const QString& Kind) const
{
    QList<QJsonObject> result;
    for (const QByteArray& line : rawLog().split('\n')) {
        if (line.trimmed().isEmpty()) continue;
        // A line that is not a JSON object gives an empty object, which passes only when no Kind
        // is asked for.
        const QJsonObject event = QJsonDocument::fromJson(line).object();
        if (Kind.isEmpty() || event.value(QStringLiteral("event")).toString() == Kind) result << event;
    }
    return result;
}

} // namespace testsupport
