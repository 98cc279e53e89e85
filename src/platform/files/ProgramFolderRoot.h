#pragma once

#include <QString>

namespace files {

// The folder whose files are written only through real folders: below it a
// link on the way to a file is refused. The executable's folder unless set
// (the program sets its program folder here; an empty one goes back to the
// executable's folder).
QString programFolderRoot();
void setProgramFolderRoot(const QString& folder);

// The names of path below the program folder, outermost first; empty when
// path does not lie below it.
QStringList namesBelowProgramFolder(const QString& path);

} // namespace files
