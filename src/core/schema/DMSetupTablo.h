#pragma once

#include "core/schema/FrameworkTables.h"
#include "core/schema/SchemaCatalog.h"
#include "core/schema/SchemaStatements.h"
#include "platform/db/sql/TableDefinition.h"

#include <QString>

namespace db {
class Connection;
}
class TDDSet;

// Schema upkeep of the company and setup databases, on the catalog tests of
// SchemaCatalog.h and the statement runner of SchemaStatements.h: tables
// created when missing, columns added when missing, the schema modules run
// from their definitions. Connection nullptr means FSDM->DB. SQL Server gets
// the suite's T-SQL; SQLite the same steps from the table definitions.

// ---- tables and columns -----------------------------------------------------------

// SQL Server: CREATE TABLE [dbo].[Table] ( + ColumnsSQL (which ends the list
// and names the file group) when missing, then PK_Table and IX_Table on
// KeyField when missing; errors ignored. On SQLite the framework definition
// of that name is created instead (nothing without one).
void CreateTableIfMissing(const QString& Table, const QString& KeyField, const QString& ColumnsSQL,
                          db::Connection* Connection = nullptr);
// The table of a definition with its key, when missing (errors go to the SQL
// monitor). True when the table exists afterwards.
bool CreateTableIfMissing(const db::TableDefinition& Table, db::Connection* Connection = nullptr);
// Once per table and column (guard Guncelleme YeniAlanlar/"<table> <column>
// Eklendi"): adds the column when that table lacks it; the guard is set only
// when the column is there afterwards.
void AddColumnIfMissing(const QString& Table, const QString& Column, const QString& TypeSQL);
// Adds to an existing table every column of the definition that it lacks and,
// on SQL Server, widens text columns that are narrower than defined.
void AddMissingColumns(const db::TableDefinition& Table, db::Connection& Connection);

// Adds to a dataset's table every field of its definition that the table
// lacks, through OpenSQLOnQ3 (errors reach the caller).
void CreateTableFromDataSet(const db::TableDefinition& DataSet);
// The same for a suite dataset's designed fields; the dataset is opened at the end.
void CreateTableFromDataSet(TDDSet& DataSet);

// One schema dataset: the table from its first column when missing, its
// counter restarted for an integer key, missing columns added, narrow text
// columns widened. Errors are shown (unless their text contains "expecting:")
// and do not stop the caller.
void BuildTableFromDataSet(const db::TableDefinition& Table, db::Connection* Connection = nullptr);
// Every table of a schema module in definition order (views skipped); the
// counter procedure where SAYACLAR is. TFDMSETUPTABLO runs on DBSetup and
// first creates the setup database when it is missing.
void CreateDataModuleTables(TSchemaModule Module);

// ERISIM and OTEL (reduced definitions) on the main connection when missing.
void EnsureAccessTables();
// TDMENU and TDCONNSTR when missing; SQL Server only.
void EnsureMenuTables();
// Stops ("Tablo bulunamadı önce genel bakımı çalıştırınız.") when the setup
// database has no LANGCODE; then the unique dictionary index and the ten
// language rows of an empty LANGCODE, errors ignored.
void EnsureLanguageTables();

// Access databases are not created by the program.
void AccessDBYarat();
