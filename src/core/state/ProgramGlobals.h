#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class TFSDM;
class TFDMON;
class TLoadingFormTh;
struct TBranchItem;

// The program globals, one row each in ProgramGlobals.def.
#define KORVANA_PROGRAM_GLOBAL(Type, Name, StartValue) extern Type Name;
#include "core/state/ProgramGlobals.def"

// The executable's folder with a trailing "/" (tests use a temporary one).
QString ProgramFolder();
void SetProgramFolder(const QString& Folder);

// Puts every program global back to its start value, the program folder
// back to the executable's folder, and runs the registered resets of the
// higher layers' globals.
void ResetProgramGlobals();

// A higher layer's reset of its own globals table; each layer's table
// registers one at start-up (core does not depend on them).
using TLayerGlobalsReset = void (*)();
void RegisterLayerGlobalsReset(TLayerGlobalsReset Reset);
