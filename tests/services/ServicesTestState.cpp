// Every services test starts from the globals of core, forms and services.
#include "forms/base/FormsGlobals.h"
#include "services/ServicesGlobals.h"
#include "support/ProgramStateReset.h"
#include "support/TestStateReset.h"

void testsupport::prepareTestState()
{
    RegisterFormsGlobalsReset();
    RegisterServicesGlobalsReset();
    installProgramStateReset();
}
