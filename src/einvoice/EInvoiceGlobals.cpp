#include "einvoice/EInvoiceGlobals.h"

#include "core/ProgramGlobals.h"

#define KORVANA_LAYER_GLOBAL(Type, Name, StartValue) Type Name{StartValue};
#include "einvoice/EInvoiceGlobals.def"

namespace {

void resetEInvoiceGlobals()
{
#define KORVANA_LAYER_GLOBAL(Type, Name, StartValue) Name = decltype(Name){StartValue};
#include "einvoice/EInvoiceGlobals.def"
}

// Registered when the layer is linked in, before main: the reset runs in
// every program and test that holds one of these globals.
[[maybe_unused]] const bool registered = (RegisterLayerGlobalsReset(&resetEInvoiceGlobals), true);

} // namespace
