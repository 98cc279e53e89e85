#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The program globals, one row each in ProgramGlobals.def.
#define KORVANA_PROGRAM_GLOBAL(Type, Name, StartValue) extern Type Name;
#include "core/ProgramGlobals.def"

// The executable's folder with a trailing "/" (tests use a temporary one).
QString ProgramFolder();
void SetProgramFolder(const QString& Folder);

// Puts every program global back to its start value and the program folder
// back to the executable's folder.
void ResetProgramGlobals();
