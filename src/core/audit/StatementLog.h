#pragma once

#include <QString>

namespace db {
class Connection;
class DbError;
} // namespace db
class TFSDM;

// The statement and transaction events of DB and DBSetup: the SQL monitor,
// the timing trace, the slow-statement rows and the transaction log. Every
// statement text is redacted (RedactSecrets) before it is logged.

// The slow-statement switches are SlowSQLLogActive and SlowSQLLimitSeconds
// (DataModuleCreate.h), read at start.

// Connects the handlers below to the statement hooks of DB and DBSetup.
void InstallStatementLogHooks(TFSDM& DataModule);

void DBWillExecute(db::Connection& Connection, const QString& SQL);
void DBExecuteComplete(db::Connection& Connection, const QString& SQL, qint64 ElapsedMs,
                       const db::DbError* Error);
void DBSetupWillExecute(db::Connection& Connection, const QString& SQL);
// A setup statement slower than the threshold writes a LOG row (ISLEM
// "SQLTEST", TABLE "UZUNZAMAN") on the main connection, where the log viewer
// reads them; statements that write LOG rows are never logged.
void DBSetupExecuteComplete(db::Connection& Connection, const QString& SQL, qint64 ElapsedMs,
                            const db::DbError* Error);

// Transaction events of DB. With TransLog/"Transaction Log Aktif" on, a
// begin starts a TRANSACTION_LOG row and every later statement of DB adds a
// TRANSACTION_SQLS row; commit and rollback close the row with the result.
// TKorvanaDB's transaction events of DB call the three handlers below.
void DBBeginTransComplete();
void DBCommitTransComplete(const db::DbError* Error = nullptr);
void DBRollbackTransComplete(const db::DbError* Error = nullptr);
void EndTransactionLog(const QString& Kind, const db::DbError* Error);
