#pragma once

#include <QString>

namespace db {
class Connection;
}

// Per-computer Database Islemleri/"Teknik Hata Mesajlarini Uyar" is "1":
// creation statements report their errors.
bool SchemaErrorsReported();
// Executes a schema statement; an error is reported (ReportSQLError, which
// may stop the action) or, quietly, only added to the SQL monitor. True when
// the statement ran.
bool RunSchemaSQL(const QString& SQL, db::Connection& Connection, bool Reported);
