#pragma once

#include <QString>

class TFPardune;

// The app layer's globals, one row each in AppGlobals.def.
#define KORVANA_LAYER_GLOBAL(Type, Name, StartValue) extern Type Name;
#include "app/AppGlobals.def"

// Makes ResetProgramGlobals() reset this table too; the layer's start-up
// registration calls it (later calls do nothing).
void RegisterAppGlobalsReset();
