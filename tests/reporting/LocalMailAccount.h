#pragma once

#include "support/SmtpTestServer.h"

#include <memory>

namespace testsupport {
class TempFolder;
}

// A loopback SMTP server under the program folder's "smtp" and the program's
// mail account on it: CONFIG section "MailServer" and the server's CA file in
// Installation.Ini. Needs the data module. The kept client connection is
// dropped when it is made and when it goes.
class LocalMailAccount
{
public:
    explicit LocalMailAccount(const testsupport::TempFolder& Folder);
    ~LocalMailAccount();
    LocalMailAccount(const LocalMailAccount&) = delete;
    LocalMailAccount& operator=(const LocalMailAccount&) = delete;

    testsupport::SmtpTestServer& server() const { return *m_server; }
    // The account on one listener; Mode is the TLS mode key ("2": STARTTLS required).
    void configure(testsupport::SmtpTestServer::Listener Listener, const QString& Mode);
    // One key of the account.
    static void set(const char* Key, const QString& Value);

private:
    std::unique_ptr<testsupport::SmtpTestServer> m_server;
};
