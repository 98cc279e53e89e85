#pragma once

namespace testsupport {

// Defined once by each test program, run by the shared test main before the
// tests: registers the globals resets of the layers the program links and
// installs the reset every test starts from. The programs above platform
// install the program state's (support/ProgramStateReset.h); platform's
// programs link support/NoProgramState.cpp, which installs none.
void prepareTestState();

// The reset every test starts from, run by the shared test main before each
// test.
using TestStateReset = void (*)();
void setTestStateReset(TestStateReset Reset);
// Runs the installed reset; nothing when none is installed.
void resetTestState();

} // namespace testsupport
