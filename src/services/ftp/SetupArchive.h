#pragma once

#include <QString>
#include <QStringList>

namespace stdFtp {

// Unpacks every entry of the archive (RAR, zip, tar and the other formats of
// libarchive) with its folders into Folder, overwriting existing files.
// Entries with an absolute path, "..", or a link leading out are refused.
// Each refusal or failure adds a line to Failures; true when none came.
bool UnpackArchive(const QString& ArchivePath, const QString& Folder, QStringList& Failures);

} // namespace stdFtp
