// The test state of the platform's test programs: they hold no program
// state, so their tests start without a reset.
#include "support/TestStateReset.h"

void testsupport::prepareTestState() {}
