#pragma once

#include <QString>

class TFStdFtp;
class TFSendSMS;

// The services layer's globals, one row each in ServicesGlobals.def.
#define KORVANA_LAYER_GLOBAL(Type, Name, StartValue) extern Type Name;
#include "services/ServicesGlobals.def"

// Makes ResetProgramGlobals() reset this table too; the layer's start-up
// registration calls it (later calls do nothing).
void RegisterServicesGlobalsReset();
