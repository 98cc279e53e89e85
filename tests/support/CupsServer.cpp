/*
 * Runs a private cupsd in a temporary folder and catches what its raw queue prints. start() opens
 * a loopback listener first, because its port becomes the queue's device address, then runs cupsd
 * and adds the queue. A print job travels from cupsd through the socket backend to listen(), which
 * stores the bytes on its own thread under m_mutex. waitForJob() takes them out in order of
 * arrival. CUPS_SERVER is changed for the whole process and put back by the destructor.
 */
#include "support/CupsServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

namespace {

// Replaces the file's content with the text as UTF-8. Empty permissions mean that the file keeps
// the ones it was created with.
bool writeText(const QString& path, const QString& text, QFile::Permissions permissions = {})
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    file.write(text.toUtf8());
    file.close();
    return permissions == QFile::Permissions{} || file.setPermissions(permissions);
}

// A socket backend for systems without CUPS's own: sends the job to host:port.
const char* socketBackend = R"(#!/bin/bash
if [ $# -eq 0 ]; then echo 'network socket "Unknown" "Raw socket"'; exit 0; fi
uri="${DEVICE_URI#socket://}"; host="${uri%%:*}"; port="${uri##*:}"; port="${port%%/*}"
if [ -n "$6" ]; then exec 3<"$6"; else exec 3<&0; fi
cat <&3 > "/dev/tcp/$host/$port" || exit 1
exit 0
)";

} // namespace

CupsServer::CupsServer()
{
    // Whether the variable was set is kept apart from its value, since a variable set to an empty
    // text must be restored, not removed.
    m_hadServer = qEnvironmentVariableIsSet("CUPS_SERVER");
    m_previousServer = qgetenv("CUPS_SERVER");
}

CupsServer::~CupsServer()
{
    // The flag goes up before the shutdown, so the listener sees it when its poll wakes. The
    // socket is closed only after the join: the thread must not poll a descriptor number that is
    // already free for reuse.
    m_stop = true;
    if (m_listenSocket >= 0) ::shutdown(m_listenSocket, SHUT_RDWR);
    if (m_listener.joinable()) m_listener.join();
    if (m_listenSocket >= 0) ::close(m_listenSocket);
    if (m_cupsdPid > 0) {
        ::kill(pid_t(m_cupsdPid), SIGTERM);
        // Gives cupsd a moment to end before m_dir, destroyed after this body, removes the folder
        // it works in.
        QThread::msleep(200);
    }
    if (m_hadServer)
        qputenv("CUPS_SERVER", m_previousServer);
    else
        qunsetenv("CUPS_SERVER");
}

bool CupsServer::start(const QString& queueName)
{
    if (!m_dir.isValid()) {
        m_why = QStringLiteral("no temporary folder");
        return false;
    }
    m_listenSocket = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so the system picks a free one; getsockname then writes the chosen port
    // back into address.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (m_listenSocket < 0 ||
        ::bind(m_listenSocket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(m_listenSocket, 4) != 0 ||
        ::getsockname(m_listenSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        m_why = QStringLiteral("no listening socket");
        return false;
    }
    m_port = ntohs(address.sin_port);
    // The thread starts only once the socket listens, and before the queue exists, so no job can
    // come ahead of it.
    m_listener = std::thread([this] { listen(); });
    return runCupsd() && addQueue(queueName);
}

bool CupsServer::runCupsd()
{
    const QString root = m_dir.path();
    QDir dir(root);
    for (const char* sub : {"etc", "spool", "spool/tmp", "cache", "state", "log", "bin", "bin/backend"})
        dir.mkpath(QString::fromLatin1(sub));
    // The temporary folder starts out open to its owner alone; this adds read and enter rights for
    // group and others.
    QFile(root).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                               QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // ServerBin points at this bin folder, so the parts of the installed CUPS are linked in, while
    // backend is a real folder holding just the socket backend.
    for (const char* sub : {"daemon", "filter", "notifier", "cgi-bin", "monitor"})
        QFile::link(QStringLiteral("/usr/lib/cups/") + QString::fromLatin1(sub),
                    root + QStringLiteral("/bin/") + QString::fromLatin1(sub));
    const QString backend = root + QStringLiteral("/bin/backend/socket");
    if (QFile::exists(QStringLiteral("/usr/lib/cups/backend/socket")))
        QFile::link(QStringLiteral("/usr/lib/cups/backend/socket"), backend);
    else
        writeText(backend, QString::fromLatin1(socketBackend),
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString socket = root + QStringLiteral("/cups.sock");
    writeText(root + QStringLiteral("/etc/cupsd.conf"),
              QStringLiteral("Listen %1\nLogLevel warn\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                  .arg(socket));
    writeText(
        root + QStringLiteral("/etc/cups-files.conf"),
        QStringLiteral("ServerRoot %1/etc\nRequestRoot %1/spool\nTempDir %1/spool/tmp\nCacheDir %1/cache\n"
                       "StateDir %1/state\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                       "PageLog %1/log/page_log\nServerBin %1/bin\nDataDir /usr/share/cups\n"
                       "FileDevice No\nSandboxing Relaxed\n")
            .arg(root));
    if (!QFile::exists(QStringLiteral("/usr/sbin/cupsd"))) {
        m_why = QStringLiteral("cupsd is not installed");
        return false;
    }
    // With -f cupsd stays in the foreground, so m_cupsdPid is the daemon itself. Being detached,
    // it does not end with a QProcess object; the destructor has to signal it.
    if (!QProcess::startDetached(QStringLiteral("/usr/sbin/cupsd"),
                                 {QStringLiteral("-f"), QStringLiteral("-c"),
                                  root + QStringLiteral("/etc/cupsd.conf"), QStringLiteral("-s"),
                                  root + QStringLiteral("/etc/cups-files.conf")},
                                 root, &m_cupsdPid)) {
        m_why = QStringLiteral("cupsd does not start");
        return false;
    }
    // Set before addQueue() runs, because lpadmin inherits this environment and so talks to the
    // private cupsd instead of the system's.
    qputenv("CUPS_SERVER", socket.toUtf8());
    QElapsedTimer timer;
    timer.start();
    // The socket file appearing is the sign that cupsd is up; it is looked for every 50 ms for up
    // to 10 seconds.
    while (!QFile::exists(socket) && timer.elapsed() < 10000)
        QThread::msleep(50);
    if (!QFile::exists(socket)) {
        m_why = QStringLiteral("cupsd gave no socket: ") +
                QString::fromUtf8(
                    QFile(root + QStringLiteral("/log/error_log")).exists() ? "see its error_log" : "");
        return false;
    }
    return true;
}

bool CupsServer::addQueue(const QString& queueName)
{
    QProcess lpadmin;
    // The -E after -p enables the queue and lets it accept jobs. The raw model passes the data on
    // unfiltered, so a test can compare bytes.
    lpadmin.start(QStringLiteral("lpadmin"),
                  {QStringLiteral("-p"), queueName, QStringLiteral("-E"), QStringLiteral("-v"),
                   QStringLiteral("socket://127.0.0.1:%1").arg(m_port), QStringLiteral("-m"),
                   QStringLiteral("raw")});
    if (!lpadmin.waitForFinished(15000) || lpadmin.exitCode() != 0) {
        m_why =
            QStringLiteral("lpadmin failed: ") + QString::fromUtf8(lpadmin.readAllStandardError()).trimmed();
        return false;
    }
    return true;
}

// Runs on m_listener. The poll ends after 100 ms at the latest, so m_stop is looked at regularly
// even when no job comes.
void CupsServer::listen()
{
    while (!m_stop) {
        pollfd wait{m_listenSocket, POLLIN, 0};
        if (::poll(&wait, 1, 100) <= 0) continue;
        const int connection = ::accept(m_listenSocket, nullptr, nullptr);
        if (connection < 0) continue;
        QByteArray job;
        char buffer[4096];
        // A job has no length mark; it ends when the backend closes the connection. The lock is
        // taken only after that, so a slow job does not hold up waitForJob().
        for (ssize_t n; (n = ::read(connection, buffer, sizeof(buffer))) > 0;)
            job.append(buffer, qsizetype(n));
        ::close(connection);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.append(job);
    }
}

QByteArray CupsServer::waitForJob(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        {
            // The inner block frees the mutex before the sleep, so the listener can add a job
            // meanwhile.
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_jobs.isEmpty()) return m_jobs.takeFirst();
        }
        QThread::msleep(50);
    }
    return {};
}

} // namespace testsupport
