#pragma once

#include <QString>

class TFStdFtp;
class TFSendSMS;

// The services layer's globals, one row each in ServicesGlobals.def.
#define KORVANA_LAYER_GLOBAL(Type, Name, StartValue) extern Type Name;
#include "services/ServicesGlobals.def"
