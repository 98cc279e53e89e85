#pragma once

#include <QString>

class TFPardune;

// The app layer's globals, one row each in AppGlobals.def.
#define KORVANA_LAYER_GLOBAL(Type, Name, StartValue) extern Type Name;
#include "app/AppGlobals.def"
