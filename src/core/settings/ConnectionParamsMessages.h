#pragma once

#include "platform/ini/IniFile.h"

#include <QString>

// Turkish messages about the files and folders the connection needs, one per
// cause, each naming its file or folder. Long names are cut (ShortenedForMessage).

// The configured embedded database file does not exist (and is not created).
QString MissingDatabaseFileMessage(const QString& Path);
// An INI file that cannot be read; it was left as it was.
QString UnreadableIniFileMessage(const QString& Path, ini::IniFault Fault);
// A folder the program must write into but cannot.
QString UnwritableFolderMessage(const QString& Folder);
// A connection that exists only on SQL Server, asked for while IniFile runs the program on files.
QString ServerConnectionInFileModeMessage(const QString& Connection, const QString& IniFile);
