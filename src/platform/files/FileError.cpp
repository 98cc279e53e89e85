/*
 * Keeps the kind and path beside a message that round-trips as UTF-8.
 */
#include "platform/files/FileError.h"

namespace files {

FileError::FileError(Kind kind, const QString& path, const QString& message)
    : std::runtime_error(message.toStdString()), m_kind(kind), m_path(path)
{
}

} // namespace files
