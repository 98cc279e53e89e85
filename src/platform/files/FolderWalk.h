#pragma once

#include <QByteArray>
#include <QString>

namespace files {

// The steps the program-folder file functions share: folders on the way to a
// path below the program folder are opened without following a link.

QString systemReason(int error);

bool isLinkIn(int folder, const QByteArray& name);

// Throws the refusal of path because link (path itself or a folder on its
// way) is a link; outcome says what did not happen ("yazılmadı").
[[noreturn]] void refuseLink(const QString& path, const QString& link,
                             const QString& outcome = QStringLiteral("yazılmadı"));

// Throws the failure to write path.
[[noreturn]] void failWriting(const QString& path, const QString& reason);

// Opens the folder holding path (a descriptor the caller closes): below the
// program folder every folder on the way without following a link, elsewhere
// as it is. Missing folders are created when createMissing is set. A link
// on the way is refused with outcome; other failures fail writing path.
int openFolderOf(const QString& path, bool createMissing,
                 const QString& outcome = QStringLiteral("yazılmadı"));

} // namespace files
