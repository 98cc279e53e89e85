// Every test of a program above platform starts from the program's start
// state: the globals of every layer at their start values, the configuration
// cache empty, the program folder the executable's.
#include "core/ProgramGlobals.h"
#include "core/config/ConfigCache.h"
#include "support/TestStateReset.h"

namespace {

void resetProgramState()
{
    ClearConfigCache();
    ResetProgramGlobals();
}

[[maybe_unused]] const bool installed = (testsupport::setTestStateReset(&resetProgramState), true);

} // namespace
