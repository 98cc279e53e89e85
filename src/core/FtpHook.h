#pragma once

#include <QString>
#include <functional>

// The FTP transfer routines of the service layer. Core, the forms and the
// reports call them through here; the service layer registers them at
// start-up (core does not depend on it).
struct TFtpRoutines
{
    std::function<bool(const QString& Files, const QString& LocalFolder)> FtpDosyalariIndir;
    std::function<bool(const QString& Files, const QString& LocalFolder)> FtpDosyalariYukle;
    std::function<bool(const QString& RemoteDir, const QString& LocalDir)> FtpDizinIndir;
};
void SetFtpRoutines(TFtpRoutines Routines);

// Downloads the ";"-separated program files (relative to the program folder)
// from the FTP account; false when the connection or a file failed.
bool FtpDosyalariIndir(const QString& Files, const QString& LocalFolder);
// Uploads the ";"-separated program files; false when the connection or a file failed.
bool FtpDosyalariYukle(const QString& Files, const QString& LocalFolder);
// Downloads a remote folder with its sub-folders into LocalDir.
bool FtpDizinIndir(const QString& RemoteDir, const QString& LocalDir);
