#pragma once

#include <QString>

class TFYerRezervasyonEdit;

// The forms layer's globals, one row each in FormsGlobals.def.
#define KORVANA_LAYER_GLOBAL(Type, Name, StartValue) extern Type Name;
#include "forms/base/FormsGlobals.def"

// Makes ResetProgramGlobals() reset this table too; the layer's start-up
// registration calls it (later calls do nothing).
void RegisterFormsGlobalsReset();
