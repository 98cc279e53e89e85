#pragma once

#include <QString>

// Folders beside the executable, each "<exe dir><Name>/", created with its
// parents when missing. An empty name gives the executable's folder.
QString ProgramSubFolder(const QString& Name);
QString FR3Folder();
QString FRFFolder();
QString RPRFolder();
QString RPRTSRFolder();
QString TSRFolder();
QString DBSQLFolder();
QString OPTFolder();
QString ExportFolder();

// Only while MultiLanguage: copies FileName into "<Folder>_<language>" when
// that folder lacks it, from "<Folder>_en" when that has it (languages other
// than English), else from Folder.
void EnsureLanguageFileCopy(const QString& FileName, const QString& Folder);
