#pragma once

#include <QString>

namespace files {

// Whether name is one file name of a folder: not empty, not "." or "..",
// without "/", "\", ":" or NUL (so neither absolute nor a drive path).
bool isBareFileName(const QString& name);

// Throws FileError naming the file when name is not a bare file name.
void checkBareFileName(const QString& name);

// folder + "/" + name after checkBareFileName.
QString bareFileIn(const QString& folder, const QString& name);

} // namespace files
