#pragma once

#include <QString>

namespace files {

// Folder creation, moves and removals that, below the program folder
// (programFolderRoot), never pass through a link: every folder on the way is
// opened without following one. Elsewhere they act as the system does.

// Creates folder and the missing folders on its way. False when it could not
// (below the program folder: a link on the way); the write that follows
// names the file and the reason.
bool createFolders(const QString& folder);

// Renames the file from to to. A link at to or on the way to either is
// refused (a link at from moves as a link, never followed); refusals and
// failures are FileError naming the file.
void moveFile(const QString& from, const QString& to);
// As moveFile, but a file (or link) already at to stays: false then, and
// nothing moved.
bool moveFileUnlessTaken(const QString& from, const QString& to);

// Removes the file path; false when there is none. A link on its way is
// refused and a failure thrown (FileError naming the file); a link at path
// itself is removed as a link, never followed.
bool removeFile(const QString& path);

} // namespace files
