// Every app test starts from the globals of every layer.
#include "AppTestState.h"

#include "app/AppGlobals.h"
#include "einvoice/EInvoiceGlobals.h"
#include "forms/base/FormsGlobals.h"
#include "reporting/settings/ReportingGlobals.h"
#include "services/ServicesGlobals.h"
#include "support/ProgramStateReset.h"
#include "support/TestStateReset.h"

#include <QtGlobal>

void testsupport::prepareTestState()
{
    // Being set is enough, even to an empty value, to skip these registrations. The program state
    // reset below is installed either way, after the resets registered here.
    if (!qEnvironmentVariableIsSet(StartUpRegistersResetsVariable)) {
        RegisterFormsGlobalsReset();
        RegisterServicesGlobalsReset();
        RegisterReportingGlobalsReset();
        RegisterEInvoiceGlobalsReset();
        RegisterAppGlobalsReset();
    }
    installProgramStateReset();
}
