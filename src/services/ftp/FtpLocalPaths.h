#pragma once

#include <QString>

// Checks that keep what the FTP transfer writes or sends inside the program folder.
namespace stdFtp {

// One path component: not empty, not "." or "..", no separator, drive or NUL.
bool IsSafeName(const QString& Name);
// A relative folder of safe components separated by "\" or "/" (a trailing one
// allowed); the empty folder is safe.
bool IsSafeRelativeFolder(const QString& Folder);
// Path, with "\" read as "/", lies inside the program folder.
bool InsideProgramFolder(const QString& Path);
// The text of the failure reason for a refused name.
QString UnsafeNameReason();

} // namespace stdFtp
