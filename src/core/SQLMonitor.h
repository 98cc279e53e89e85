#pragma once

#include <QString>

// The live SQL monitor of the main window; off, as no window of this program
// offers it.
extern bool SQLMonitorActive;

// Adds Text as the newest line of the monitor while it is active.
// TODO: SQLMonitorAdd (the monitor memos of the main window)
void SQLMonitorAdd(const QString& Text, bool IsError);
