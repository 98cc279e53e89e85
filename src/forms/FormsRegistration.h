#pragma once

// Registers the windows and services of the forms layer: the window classes
// that core opens by name (the wait window, the check-list dialog, the
// message dialog) and the message dialog as the program's UI services.
// Start-up calls it once, after core is set up; later calls do nothing.
void RegisterFormsLayer();
