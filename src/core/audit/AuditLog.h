#pragma once

#include <QString>

// Explicit audit rows, the dataset audit switch and the access rows.

// An explicit LOG row on the main connection: today, the time, the table,
// "<user code, 15>(<computer name, 15>)", the operation (25 characters), the
// record number and the change (quotes removed, secrets redacted, 100
// characters). A failure is shown and does not stop the caller.
void WriteLog(const QString& TableName, const QString& RecordNo, const QString& Operation,
              const QString& Change);

// With CONFIG Log/"Database LogTut Aktif" (default "1") on, the main
// connection carries the logged-in user, so the suite's datasets stamp their
// rows and write their audit rows. The login calls it.
void LoadDatabaseLogSwitch();

// The access row of the logged-in user in ERISIM (one row per user, the last
// status wins), while CONFIG Sistem/"Erisimleri izle" (default "1") is on.
// Its statements run through RunSQL, whose error dialog stops the caller.
void RecordAccess(const QString& Status);
