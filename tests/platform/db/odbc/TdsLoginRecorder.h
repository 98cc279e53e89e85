#pragma once

#include <QString>
#include <atomic>
#include <thread>

namespace odbctest {

// What a SQL Server client sent in its login.
struct TdsLogin
{
    QString userName;
    QString password;
    QString database;
    QString appName;
};

// A TCP server on 127.0.0.1 that speaks just enough TDS to receive one
// client's login (pre-login answered without encryption), records it and
// closes the connection: the client's open then fails.
class TdsLoginRecorder
{
public:
    TdsLoginRecorder();
    ~TdsLoginRecorder();
    TdsLoginRecorder(const TdsLoginRecorder&) = delete;
    TdsLoginRecorder& operator=(const TdsLoginRecorder&) = delete;

    int port() const { return m_port; }
    // The login received; call after the client's open has failed.
    const TdsLogin& login();
    bool received() const { return m_received; }

private:
    void serve();

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_received{false};
    TdsLogin m_login;
    std::thread m_thread;
};

} // namespace odbctest
