/*
 * Expands the rows of AppGlobals.def twice, once to define the globals and once to assign their
 * start values again on a reset.
 */
#include "app/AppGlobals.h"

#include "core/state/ProgramGlobals.h"

#define KORVANA_LAYER_GLOBAL(Type, Name, StartValue) Type Name{StartValue};
#include "app/AppGlobals.def"

namespace {

void resetAppGlobals()
{
#define KORVANA_LAYER_GLOBAL(Type, Name, StartValue) Name = decltype(Name){StartValue};
#include "app/AppGlobals.def"
}

} // namespace

void RegisterAppGlobalsReset()
{
    RegisterLayerGlobalsReset(&resetAppGlobals);
}
