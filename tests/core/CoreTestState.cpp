// Every core test starts from core's program globals.
#include "support/ProgramStateReset.h"
#include "support/TestStateReset.h"

void testsupport::prepareTestState()
{
    installProgramStateReset();
}
