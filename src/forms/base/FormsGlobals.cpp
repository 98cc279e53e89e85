/*
 * Defines the forms layer's globals from the rows of FormsGlobals.def and expands the same rows
 * again to put their start values back.
 */
#include "forms/base/FormsGlobals.h"

#include "core/state/ProgramGlobals.h"

#define KORVANA_LAYER_GLOBAL(Type, Name, StartValue) Type Name{StartValue};
#include "forms/base/FormsGlobals.def"

namespace {

void resetFormsGlobals()
{
#define KORVANA_LAYER_GLOBAL(Type, Name, StartValue) Name = decltype(Name){StartValue};
#include "forms/base/FormsGlobals.def"
}

} // namespace

void RegisterFormsGlobalsReset()
{
    RegisterLayerGlobalsReset(&resetFormsGlobals);
}
