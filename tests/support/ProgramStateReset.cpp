// Every test of a program above platform starts from the program's start
// state: the globals of every registered layer at their start values, the
// configuration cache empty, the program folder the executable's.
#include "support/ProgramStateReset.h"

#include "core/settings/ConfigCache.h"
#include "core/state/ProgramGlobals.h"
#include "support/TestStateReset.h"

namespace testsupport {

namespace {

void resetProgramState()
{
    ClearConfigCache();
    ResetProgramGlobals();
}

} // namespace

void installProgramStateReset()
{
    setTestStateReset(&resetProgramState);
}

} // namespace testsupport
