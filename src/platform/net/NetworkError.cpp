/*
 * Keeps the message a second time as UTF-8 bytes, so the pointer from what() stays valid as long
 * as the exception object.
 */
#include "platform/net/NetworkError.h"

namespace net {

NetworkError::NetworkError(Kind kind, const QString& message)
    : m_kind(kind), m_message(message), m_what(message.toUtf8())
{
}

} // namespace net
