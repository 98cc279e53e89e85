/*
 * Defines the services layer's globals and resets them from the same table, so that start and
 * reset values come from one row.
 */
#include "services/ServicesGlobals.h"

#include "core/state/ProgramGlobals.h"

#define KORVANA_LAYER_GLOBAL(Type, Name, StartValue) Type Name{StartValue};
#include "services/ServicesGlobals.def"

namespace {

void resetServicesGlobals()
{
#define KORVANA_LAYER_GLOBAL(Type, Name, StartValue) Name = decltype(Name){StartValue};
#include "services/ServicesGlobals.def"
}

} // namespace

void RegisterServicesGlobalsReset()
{
    RegisterLayerGlobalsReset(&resetServicesGlobals);
}
