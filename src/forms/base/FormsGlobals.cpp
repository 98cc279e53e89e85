#include "forms/base/FormsGlobals.h"

#include "core/ProgramGlobals.h"

#define KORVANA_LAYER_GLOBAL(Type, Name, StartValue) Type Name{StartValue};
#include "forms/base/FormsGlobals.def"

namespace {

void resetFormsGlobals()
{
#define KORVANA_LAYER_GLOBAL(Type, Name, StartValue) Name = decltype(Name){StartValue};
#include "forms/base/FormsGlobals.def"
}

// Registered when the layer is linked in, before main: the reset runs in
// every program and test that holds one of these globals.
[[maybe_unused]] const bool registered = (RegisterLayerGlobalsReset(&resetFormsGlobals), true);

} // namespace
