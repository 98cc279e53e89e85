#pragma once

#include "platform/net/NetworkError.h"

namespace net {

// A failed FTP exchange with the server's last reply code (0 when none came).
class FtpError : public NetworkError
{
public:
    FtpError(Kind kind, const QString& message, int replyCode)
        : NetworkError(kind, message), m_replyCode(replyCode)
    {
    }

    int replyCode() const { return m_replyCode; }
    // The server refused because the file or folder is not there (reply 550).
    bool remoteMissing() const { return m_replyCode == 550; }

private:
    int m_replyCode;
};

} // namespace net
