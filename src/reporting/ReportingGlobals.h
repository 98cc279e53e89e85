/*
 * Declares the layer's global variables by expanding each row of a shared list into an extern
 * declaration, so a new global needs a row there and no edit here.
 */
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
#include "reporting/ReportingGlobals.def"
