#pragma once

#include "platform/db/sql/DdlBuilder.h"

#include <QString>

namespace db {
class Connection;
}

// Questions to a database's catalog. Connection nullptr means FSDM->DB.

// The connection speaks SQL Server; before it has a connection string the
// connection parameters (SQLServerMode) decide.
bool IsSqlServerConnection(const db::Connection& Connection);

bool TableExists(const QString& Table, db::Connection* Connection = nullptr);
// True when the object has the property ("IsView", "IsUserTable").
bool ObjectProperty(const QString& Name, const QString& Property, db::Connection* Connection = nullptr);
bool IsView(const QString& Name, db::Connection* Connection = nullptr);
// The column is looked up in that table only.
bool ColumnExists(const QString& Table, const QString& Column, db::Connection* Connection = nullptr);

// The statement builder of the connection's dialect.
db::DdlBuilder SchemaDdlFor(const db::Connection& Connection);
// The query returns at least one row.
bool QueryHasRows(db::Connection& Connection, const QString& SQL);
