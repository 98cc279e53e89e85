#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace testsupport {

// A private cupsd on a Unix socket in a temporary folder (CUPS_SERVER points
// at it while the fixture lives) with one raw queue whose device is a TCP
// listener on 127.0.0.1 that records the bytes of each job.
class CupsServer
{
public:
    CupsServer();
    ~CupsServer();
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;

    // Starts cupsd and adds the queue; false (with why()) when this machine
    // cannot run or administer one.
    bool start(const QString& queueName);
    const QString& why() const { return m_why; }

    // The bytes of the next job, once its connection closed; empty after the timeout.
    QByteArray waitForJob(int timeoutMs);

private:
    bool runCupsd();
    bool addQueue(const QString& queueName);
    void listen();

    QTemporaryDir m_dir;
    QString m_why;
    qint64 m_cupsdPid = 0;
    int m_listenSocket = -1;
    int m_port = 0;
    std::thread m_listener;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    QList<QByteArray> m_jobs;
    QByteArray m_previousServer;
    bool m_hadServer = false;
};

} // namespace testsupport
