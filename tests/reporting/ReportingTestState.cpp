// Every reporting test starts from the globals of the layers reporting links.
#include "forms/base/FormsGlobals.h"
#include "reporting/settings/ReportingGlobals.h"
#include "services/ServicesGlobals.h"
#include "support/ProgramStateReset.h"
#include "support/TestStateReset.h"

void testsupport::prepareTestState()
{
    RegisterFormsGlobalsReset();
    RegisterServicesGlobalsReset();
    RegisterReportingGlobalsReset();
    installProgramStateReset();
}
