#pragma once

#include <QString>

// Adds Text (secrets redacted) to the error log "<exe dir>Errors/ErrorLog.Txt":
// section = today in the short date format, key = the time and the user code.
// An entry never replaces another: a key already used in that second gets
// " (2)", " (3)", ... When the log cannot be written it is renamed to
// "<date>ErrorLog.Txt" and the entry starts a new log. Never fails its caller.
void WriteErrorLogFile(const QString& Text);
