#pragma once

#include <QPointer>
#include <QString>

class TFRaporTas;
class TFFastReport3;
class TFRaporSec;
class TFReportingToolMain;

// The reporting layer's globals, one row each in ReportingGlobals.def.
#define KORVANA_LAYER_GLOBAL(Type, Name, StartValue) extern Type Name;
#define KORVANA_LAYER_GLOBAL_IN(Space, Type, Name, StartValue)                                               \
    namespace Space {                                                                                        \
    extern Type Name;                                                                                        \
    }
#include "reporting/settings/ReportingGlobals.def"

// Makes ResetProgramGlobals() reset this table too; the layer's start-up
// registration calls it (later calls do nothing).
void RegisterReportingGlobalsReset();
