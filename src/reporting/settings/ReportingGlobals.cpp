/*
 * Defines the reporting layer's global variables and puts them back to their start values on
 * request. Both jobs expand the same table, first as definitions and then as assignments, so one
 * row there covers creation and reset.
 */
#include "reporting/settings/ReportingGlobals.h"

#include "core/state/ProgramGlobals.h"

#define KORVANA_LAYER_GLOBAL(Type, Name, StartValue) Type Name{StartValue};
#define KORVANA_LAYER_GLOBAL_IN(Space, Type, Name, StartValue)                                               \
    namespace Space {                                                                                        \
    Type Name{StartValue};                                                                                   \
    }
#include "reporting/settings/ReportingGlobals.def"

namespace {

void resetReportingGlobals()
{
// decltype takes the type from the variable itself, so the reset needs no Type.
#define KORVANA_LAYER_GLOBAL(Type, Name, StartValue) Name = decltype(Name){StartValue};
#define KORVANA_LAYER_GLOBAL_IN(Space, Type, Name, StartValue)                                               \
    Space::Name = decltype(Space::Name){StartValue};
#include "reporting/settings/ReportingGlobals.def"
}

} // namespace

void RegisterReportingGlobalsReset()
{
    RegisterLayerGlobalsReset(&resetReportingGlobals);
}
