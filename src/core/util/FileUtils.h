#pragma once

#include "core/state/ProgramGlobals.h"

#include <QString>
#include <QStringList>

// Paths that came from Windows ("DB\KORVANA.db") with "/" separators.
QString NormalizePath(const QString& Path);
// Folder + "/" + Name, the file found case-insensitively in Folder when it
// exists in another letter case (Windows names are case-insensitive); the
// folder itself for an empty name.
QString FileInFolder(const QString& Folder, const QString& Name);
// FileInFolder for a name that came from data: only a bare file name
// (files::checkBareFileName) is taken, anything else is a files::FileError naming it.
QString BareFileInFolder(const QString& Folder, const QString& Name);
// A name that is safe as one path component: separators become "_", and
// "", "." and ".." become "_".
QString SafeFileName(const QString& Name);

// The lines of a text file (UTF-8, or CP1254 when not valid UTF-8; a final
// line break adds no empty line). False when the file cannot be read.
bool LoadTextLines(const QString& Path, QStringList& Lines);
// Writes the lines as UTF-8 with CRLF, replacing the file at once. False on
// failure; a refused target (a link, files::SafeFileWriter) throws files::FileError naming it.
bool SaveTextLines(const QString& Path, const QStringList& Lines);

// Copies Source to Dest (created or replaced whole). A failure to open either
// file throws std::runtime_error; an error while copying is shown with ShowMsg
// and leaves Dest as it was.
void CopyFileTo(const QString& Source, const QString& Dest);

// UserFolder: rows of core/state/ProgramGlobals.def.
// Creates "Users" beside the executable and its sub-folder named after the
// logged-in user when missing, and sets UserFolder.
void EnsureUserFolder();
