// Every einvoice test starts from the globals of core and einvoice.
#include "einvoice/EInvoiceGlobals.h"
#include "support/ProgramStateReset.h"
#include "support/TestStateReset.h"

void testsupport::prepareTestState()
{
    RegisterEInvoiceGlobalsReset();
    installProgramStateReset();
}
