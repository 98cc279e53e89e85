/*
 * Starts libcurl for the process and sorts its result codes into the failure kinds that network
 * errors carry.
 */
#include "platform/net/CurlSupport_p.h"

namespace net::detail {

void ensureCurlInitialised()
{
    // The local static runs this once, even when threads arrive together; a failed result is
    // remembered, so later calls throw without retrying.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised)
        throw NetworkError(NetworkError::Kind::Transfer, QStringLiteral("libcurl could not start"));
}

NetworkError::Kind kindOf(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    // A refused login shares this kind; FtpClient::perform() tells it apart by the raw code.
    case CURLE_LOGIN_DENIED:
        return NetworkError::Kind::ConnectFailed;
    case CURLE_OPERATION_TIMEDOUT:
        return NetworkError::Kind::Timeout;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
        return NetworkError::Kind::TlsFailed;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return NetworkError::Kind::InvalidRequest;
    default:
        return NetworkError::Kind::Transfer;
    }
}

} // namespace net::detail
