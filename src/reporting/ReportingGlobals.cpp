#include "reporting/ReportingGlobals.h"

#include "core/ProgramGlobals.h"

#define KORVANA_LAYER_GLOBAL(Type, Name, StartValue) Type Name{StartValue};
#define KORVANA_LAYER_GLOBAL_IN(Space, Type, Name, StartValue)                                               \
    namespace Space {                                                                                        \
    Type Name{StartValue};                                                                                   \
    }
#include "reporting/ReportingGlobals.def"

namespace {

void resetReportingGlobals()
{
#define KORVANA_LAYER_GLOBAL(Type, Name, StartValue) Name = decltype(Name){StartValue};
#define KORVANA_LAYER_GLOBAL_IN(Space, Type, Name, StartValue)                                               \
    Space::Name = decltype(Space::Name){StartValue};
#include "reporting/ReportingGlobals.def"
}

// Registered when the layer is linked in, before main: the reset runs in
// every program and test that holds one of these globals.
[[maybe_unused]] const bool registered = (RegisterLayerGlobalsReset(&resetReportingGlobals), true);

} // namespace
