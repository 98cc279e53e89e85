#pragma once

#include <QString>

namespace db {
class Connection;
}

// Views, functions and procedures created once per version, each guarded by
// the CONFIG key Guncelleme/"<name> <version> Olusturuldu" (default "0"). A
// guard that is no longer "0" adds a warning to the SQL monitor and nothing
// runs. The guard is set to "1" only when the creation statement succeeded,
// so a failed step runs again at the next start. Connection nullptr means
// FSDM->DB. The creation statement reports its error (ReportSQLError) when
// ShowErrors is set or the per-computer setting asks for it; otherwise the
// error goes to the SQL monitor only.
//
// Views exist on both dialects (SQLite: DROP VIEW IF EXISTS and the body
// adapted by the connection). Functions and procedures are SQL Server only:
// on SQLite the suite's counter procedure is done by the counter routine in
// C++ and no T-SQL function is needed, so nothing happens there.
void CreateVersionedView(const QString& Version, const QString& Name, const QString& Body,
                         db::Connection* Connection = nullptr, bool ShowErrors = false);
void CreateVersionedFunction(const QString& Version, const QString& Name, const QString& Body,
                             db::Connection* Connection = nullptr, bool DropFirst = true,
                             bool ShowErrors = false);
void CreateVersionedProcedure(const QString& Version, const QString& Name, const QString& Body,
                              db::Connection* Connection = nullptr, bool DropFirst = true,
                              bool ShowErrors = false);

// The guard key of a versioned object.
QString VersionedObjectGuardKey(const QString& Name, const QString& Version);

// The counter procedure SPREADID2 on a connection that holds SAYACLAR,
// version "2 " + the connection's component name.
void CreateSpreadId2(db::Connection* Connection = nullptr);
// The body of SPREADID2 after its CREATE PROCEDURE line.
QString SpreadId2ProcedureBody();
