#pragma once

#include <QString>
#include <exception>

namespace db {
class DbError;
}

// Database failures in the operator's words. A failure that comes from the
// state of the database file (held by another program, read-only, disk full,
// damaged) is explained in Turkish, naming the file, with the engine's own
// text beside it for support; any other failure keeps the engine's text.

// The message of Error; Outcome (e.g. "Hiçbir ayar yazılmadı.") follows the
// explanation when given.
QString DatabaseFailureText(const db::DbError& Error, const QString& Outcome = QString());

// Shows the message of Error with the message dialog, without stopping.
void ShowDatabaseFailure(const db::DbError& Error, const QString& Outcome = QString());

// For a failure of the file's state: shows it once per cause and file for the
// run (later ones go to the status bar only) and returns true. Any other
// failure is left to the caller: false.
bool ReportDatabaseFailure(const db::DbError& Error);

// ReportDatabaseFailure for an exception that is a db::DbError; false for any other.
bool ReportDatabaseException(const std::exception& Error);

// Forgets the causes already shown (tests running several starts).
void ForgetReportedDatabaseFailures();
