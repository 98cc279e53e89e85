#include "core/SQLMonitor.h"

bool SQLMonitorActive = false;

// TODO: SQLMonitorAdd: no main window carries the monitor memos yet, so an
// active monitor has no target and the line is dropped.
void SQLMonitorAdd(const QString& Text, bool IsError)
{
    Q_UNUSED(Text);
    Q_UNUSED(IsError);
}
