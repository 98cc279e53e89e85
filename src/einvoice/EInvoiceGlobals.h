#pragma once

#include "einvoice/EFaturaBase.h"
#include "einvoice/EFaturaEntBpl.h"

// The einvoice layer's globals, one row each in EInvoiceGlobals.def.
#define KORVANA_LAYER_GLOBAL(Type, Name, StartValue) extern Type Name;
#include "einvoice/EInvoiceGlobals.def"
