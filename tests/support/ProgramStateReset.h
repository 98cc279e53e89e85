#pragma once

namespace testsupport {

// Installs, as the reset every test starts from, the reset of the program
// state: the configuration cache emptied, then ResetProgramGlobals(), which
// also resets the tables of the layers the test program registered.
void installProgramStateReset();

} // namespace testsupport
