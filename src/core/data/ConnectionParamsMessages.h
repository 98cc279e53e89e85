#pragma once

#include "platform/ini/IniFile.h"

#include <QString>

// Turkish messages about the files and folders the connection needs, one per
// cause, each naming its file or folder. Long names are cut.

// Text of at most MaxLength characters: a longer one keeps its start and its
// end around "…" and says how long it was.
QString CutForMessage(const QString& Text, int MaxLength = 200);

// The configured embedded database file does not exist (and is not created).
QString MissingDatabaseFileMessage(const QString& Path);
// An INI file that cannot be read; it was left as it was.
QString UnreadableIniFileMessage(const QString& Path, ini::IniFault Fault);
// A folder the program must write into but cannot.
QString UnwritableFolderMessage(const QString& Folder);
