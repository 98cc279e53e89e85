#pragma once

#include "core/state/ProgramGlobals.h"

#include <QString>

// SQLMonitorActive: rows of core/state/ProgramGlobals.def.

// While the monitor is active, adds "hh:mm:ss.zzz : " + Text (secrets
// redacted) as the first line of the main window's memo "mmoSQL" (statements,
// page 0 of its page control "PCMain") or "mmoSQLError" (errors, page 1); a
// memo of more than 5000 lines is emptied first. Without a showing memo
// nothing happens.
void SQLMonitorAdd(const QString& Text, bool IsError);
