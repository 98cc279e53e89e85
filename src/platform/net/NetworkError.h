#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace net {

// A failed network exchange: the request never got a complete answer.
class NetworkError : public std::exception
{
public:
    enum class Kind
    {
        InvalidRequest, // refused before sending (bad URL, CR/LF in a header value)
        ConnectFailed,  // no connection (refused, unreachable, name not resolved)
        Timeout,        // connect or receive time-out
        TlsFailed,      // certificate or handshake failure
        TooLarge,       // response above the size cap
        Transfer        // connection cut or any other transfer failure
    };

    NetworkError(Kind kind, const QString& message);

    Kind kind() const { return m_kind; }
    QString message() const { return m_message; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    Kind m_kind;
    QString m_message;
    QByteArray m_what;
};

} // namespace net
