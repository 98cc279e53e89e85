#pragma once

// SIGTERM (logout, shutdown) ends the run as closing the main window does:
// the open dialogs close, the message loop ends and the program's end closes
// the connections. The signal handler only writes to a pipe; the loop reads it.
void InstallTerminationHandler();
