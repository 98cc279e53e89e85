// Every forms test starts from the globals of core and forms.
#include "forms/base/FormsGlobals.h"
#include "support/ProgramStateReset.h"
#include "support/TestStateReset.h"

void testsupport::prepareTestState()
{
    RegisterFormsGlobalsReset();
    installProgramStateReset();
}
