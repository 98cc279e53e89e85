#pragma once

#include <QString>
#include <QStringList>

namespace stdFtp {

// Unpacks every entry of the archive (RAR, zip, tar and the other formats of
// libarchive) with its folders into Folder, replacing existing files and
// links (never writing through them). Paths are resolved through the links
// already unpacked; an entry with an absolute path or "..", one that leads
// out through a link, and a link that leads out (also one that a later link
// turns outwards) are refused. Links on Folder's own path are kept. Files of
// an mtree manifest (their data lies elsewhere on this computer) are refused. Each
// refusal or failure adds a line to Failures; true when none came.
bool UnpackArchive(const QString& ArchivePath, const QString& Folder, QStringList& Failures);

} // namespace stdFtp
