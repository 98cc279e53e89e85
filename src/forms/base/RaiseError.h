#pragma once

#include <QString>

// Stops a click handler with Message translated as a message; the
// application's exception handler shows it and the window stays open.
[[noreturn]] void RaiseError(const QString& Message);
