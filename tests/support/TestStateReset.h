#pragma once

namespace testsupport {

// The reset every test starts from, run by the shared test main before each
// test. The data-module support installs the reset of the program state for
// the test programs above platform; platform's programs have none.
using TestStateReset = void (*)();
void setTestStateReset(TestStateReset Reset);
// Runs the installed reset; nothing when none is installed.
void resetTestState();

} // namespace testsupport
