#pragma once

#include "einvoice/EFaturaBase.h"
#include "einvoice/EFaturaEntBpl.h"

// The einvoice layer's globals, one row each in EInvoiceGlobals.def.
#define KORVANA_LAYER_GLOBAL(Type, Name, StartValue) extern Type Name;
#include "einvoice/EInvoiceGlobals.def"

// Makes ResetProgramGlobals() reset this table too; the layer's start-up
// registration calls it (later calls do nothing).
void RegisterEInvoiceGlobalsReset();
