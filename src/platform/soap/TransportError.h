#pragma once

#include "platform/soap/SoapError.h"

namespace soap {

// The call did not reach the service or got no usable HTTP answer.
class TransportError : public SoapError
{
public:
    enum class Kind
    {
        NoEndpoint,
        InvalidRequest,
        ConnectFailed,
        Timeout,
        TlsFailed,
        TooLarge,
        HttpStatus,
        Transfer,
        PlainHttpRefused // an http:// address the binding's settings do not allow
    };

    TransportError(Kind kind, const QString& message, int httpStatus = 0)
        : SoapError(message), m_kind(kind), m_httpStatus(httpStatus)
    {
    }

    Kind kind() const { return m_kind; }
    int httpStatus() const { return m_httpStatus; }

private:
    Kind m_kind;
    int m_httpStatus;
};

} // namespace soap
