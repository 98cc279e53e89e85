#pragma once

#include <QString>

namespace db {

// A path written with backslashes (as stored by the Windows programs of the
// suite), each part found case-insensitively when it does not exist as written.
QString localFilePath(const QString& stored);

} // namespace db
