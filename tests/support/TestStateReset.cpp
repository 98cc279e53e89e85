/*
 * Keeps a single function pointer in a function-local static; setting another replaces it, and
 * null means no reset.
 */
#include "support/TestStateReset.h"

namespace testsupport {

namespace {

TestStateReset& installedReset()
{
    static TestStateReset reset = nullptr;
    return reset;
}

} // namespace

void setTestStateReset(TestStateReset Reset)
{
    installedReset() = Reset;
}

void resetTestState()
{
    if (installedReset()) installedReset()();
}

} // namespace testsupport
