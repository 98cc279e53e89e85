// Every app test starts from the globals of every layer.
#include "app/AppGlobals.h"
#include "einvoice/EInvoiceGlobals.h"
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
    RegisterEInvoiceGlobalsReset();
    RegisterAppGlobalsReset();
    installProgramStateReset();
}
