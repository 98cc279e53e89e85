#pragma once

#include <QString>
#include <QStringList>

// The FTP transfer routines the other layers call (through core/FtpHook.h).
namespace stdFtp {

// Downloads the ";"-separated program files; names holding "SIL_" are
// skipped. Leaves the transfer window open. False when the connection or a
// file failed.
bool FtpDosyalariIndir(const QString& Files, const QString& LocalFolder);
// Uploads the ";"-separated program files; false when the connection or a file failed.
bool FtpDosyalariYukle(const QString& Files, const QString& LocalFolder);
// Downloads RemoteDir (under the remote base folder) into LocalDir (under the program folder).
bool FtpDizinIndir(const QString& RemoteDir, const QString& LocalDir);
// The names of a list in order: an empty text gives one empty name, a
// separator at the end adds none.
QStringList ListeParcala(const QString& Separator, const QString& Text);

// Puts the routines behind core's hook.
void RegisterFtpRoutines();

} // namespace stdFtp
