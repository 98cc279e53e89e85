/*
 * Defines the layer's globals and their reset from one table, included twice with different row
 * macros, so a new row gets both.
 */
#include "einvoice/EInvoiceGlobals.h"

#include "core/state/ProgramGlobals.h"

#define KORVANA_LAYER_GLOBAL(Type, Name, StartValue) Type Name{StartValue};
#include "einvoice/EInvoiceGlobals.def"

namespace {

void resetEInvoiceGlobals()
{
#define KORVANA_LAYER_GLOBAL(Type, Name, StartValue) Name = decltype(Name){StartValue};
#include "einvoice/EInvoiceGlobals.def"
}

} // namespace

void RegisterEInvoiceGlobalsReset()
{
    // Only the function's address is handed over; nothing is reset by this call.
    RegisterLayerGlobalsReset(&resetEInvoiceGlobals);
}
