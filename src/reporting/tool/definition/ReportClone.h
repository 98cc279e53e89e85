#pragma once

#include <QString>

// The one statement that copies a report row of Table (RT_REPORTS, named for
// its database) under a new GUID and title: every other column but the
// identity REPORTID is taken over, RPRNAME becomes NULL. GUIDs and the title
// are quoted literals.
QString CloneReportStatement(const QString& Table, const QString& NewGuid, const QString& Title,
                             const QString& SourceGuid);
