/*
 * Brings a database up to its table definitions by adding what is missing; no table or column is
 * dropped. CreateDataModuleTables walks a module's definitions and hands each one to
 * BuildTableFromDataSet, which creates the table, restarts its counter and then adds or widens
 * columns. The table and column steps look at what exists first, so a run can be repeated. SQL
 * Server and SQLite take separate branches, chosen from the connection. Many failures are absorbed
 * per statement or per table, so one bad table does not hold up the next.
 */
#include "core/schema/DMSetupTablo.h"

#include "core/data/Config.h"
#include "core/data/Connections.h"
#include "core/data/DDSet.h"
#include "core/data/DDSetCounter.h"
#include "core/data/DatabaseFailure.h"
#include "core/data/SQLHelpers.h"
#include "core/data/SQLLiterals.h"
#include "core/logs/SQLMonitor.h"
#include "core/messages/MessageDialogs.h"
#include "core/schema/DatabaseCreation.h"
#include "core/schema/VersionedObjects.h"
#include "core/state/ProgramGlobals.h"
#include "core/windows/WaitForms.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/sql/DdlBuilder.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/stop/SilentAbort.h"

#include <QHash>

namespace {

const QString AddedColumnsSection = QStringLiteral("Guncelleme YeniAlanlar");

// The table's columns by upper-cased name.
QHash<QString, db::ColumnInfo> TableColumns(db::Connection& Connection, const QString& Table)
{
    // Keys are upper-cased, so a lookup must upper-case its name too. Only the result's column
    // description is used; a fetched row is ignored.
    QHash<QString, db::ColumnInfo> columns;
    for (const db::ColumnInfo& column :
         Connection.query(SchemaDdlFor(Connection).firstRowQuery(Table)).columns)
        columns.insert(column.name.toUpper(), column);
    return columns;
}

// The framework definition of a table in any set.
const db::TableDefinition* AnyFrameworkTable(const QString& Table)
{
    // The first set that knows the name wins, so an Access definition is used only when neither
    // Std nor Setup has the table.
    for (TFrameworkTableSet set : {TFrameworkTableSet::Std, TFrameworkTableSet::Setup,
                                   TFrameworkTableSet::Access, TFrameworkTableSet::Menu})
        if (const db::TableDefinition* table = FindFrameworkTable(set, Table)) return table;
    return nullptr;
}

// Only text columns are touched, and only to grow: a column of size 50 defined as 100 is widened,
// while one of 200 stays, so no stored text is cut. An existing size of 0 or less is skipped. The
// column's present data type is read from the catalog and handed to widenColumn along with the new
// size.
void WidenIfNarrow(db::Connection& Connection, const QString& Table, const db::ColumnDefinition& Column,
                   const db::ColumnInfo& Existing)
{
    if (Column.type != db::ColumnType::String || Existing.size <= 0 ||
        Existing.size >= Column.effectiveSize())
        return;
    const db::DdlBuilder ddl = SchemaDdlFor(Connection);
    const db::ResultSet type = Connection.query(ddl.columnDataTypeQuery(Table, Column.name));
    // Without a catalog row the present type is unknown, and the column stays as it is.
    if (type.rows.empty()) return;
    Connection.execute(
        ddl.widenColumn(Table, Column.name, type.rows[0][0].toString(), Column.effectiveSize()));
}

// A failed catalog query counts as a missing table, so CreateTableIfMissing goes on to its CREATE
// statements instead of letting the error out.
bool TableExistsQuietly(const QString& Table, db::Connection& Connection)
{
    try {
        return TableExists(Table, &Connection);
    } catch (const db::DbError&) {
        return false;
    }
}

// sqlite_master lists indexes and triggers as well as tables, so one test serves both LANGDICT
// objects. SQLite compares the name case-sensitively here, so it must be spelled as it was
// created. A failed query counts as missing.
bool SqliteObjectExists(db::Connection& Connection, const QString& Name)
{
    try {
        return QueryHasRows(Connection,
                            QStringLiteral("SELECT name FROM sqlite_master WHERE name=") + QuotedSQL(Name));
    } catch (const db::DbError&) {
        return false;
    }
}

bool ContainsExpecting(const QString& Text)
{
    return Text.contains(QLatin1String("expecting:"), Qt::CaseInsensitive);
}

} // namespace

// ---- tables and columns -----------------------------------------------------------

void CreateTableIfMissing(const QString& Table, const QString& KeyField, const QString& ColumnsSQL,
                          db::Connection* Connection)
{
    db::Connection& connection = ConnectionOrMain(Connection);
    // The two overloads call each other without looping: this one forwards only when the
    // connection is not SQL Server, the other only when it is.
    if (!IsSqlServerConnection(connection)) {
        if (const db::TableDefinition* table = AnyFrameworkTable(Table))
            CreateTableIfMissing(*table, &connection);
        else
            SQLMonitorAdd(QStringLiteral("***********************          Hata : ") + Table +
                              QStringLiteral(" için tablo tanımı yok."),
                          true);
        return;
    }
    const db::DdlBuilder ddl = SchemaDdlFor(connection);
    RunSchemaSQL(ddl.createTableIfMissing(Table, ColumnsSQL), connection, false);
    // Runs even when the table was already there, so an older table without its key still gets
    // one. It must follow the CREATE, which provides the table it works on.
    RunSchemaSQL(ddl.addPrimaryKeyIfMissing(Table, KeyField), connection, false);
}

bool CreateTableIfMissing(const db::TableDefinition& Table, db::Connection* Connection)
{
    db::Connection& connection = ConnectionOrMain(Connection);
    const db::DdlBuilder ddl = SchemaDdlFor(connection);
    if (IsSqlServerConnection(connection)) {
        CreateTableIfMissing(Table.name, Table.keyColumn().name, ddl.columnsSql(Table), &connection);
    } else if (!TableExistsQuietly(Table.name, connection)) {
        // A definition can give several statements; after a failed one the rest are skipped, and
        // the test below decides the result.
        for (const QString& statement : ddl.createTable(Table))
            if (!RunSchemaSQL(statement, connection, false)) break;
    }
    // The table is looked up afresh because the SQL Server path returns no result and a failed
    // statement is not passed on. If the lookup itself fails, the table counts as absent.
    try {
        return TableExists(Table.name, &connection);
    } catch (const db::DbError&) {
        return false;
    }
}

void AddColumnIfMissing(const QString& Table, const QString& Column, const QString& TypeSQL)
{
    const QString key = Table + QLatin1Char(' ') + Column + QStringLiteral(" Eklendi");
    // Any stored value other than "0" ends the call without a look at the table, so a column
    // dropped later is not put back while the entry stands.
    if (ReadConfig(AddedColumnsSection, key, QStringLiteral("0")) != QLatin1String("0")) return;
    db::Connection& connection = *MainConnection();
    try {
        if (!ColumnExists(Table, Column, &connection)) {
            // SQLite cannot add an identity column to a table.
            if (!IsSqlServerConnection(connection) &&
                TypeSQL.contains(QLatin1String("IDENTITY"), Qt::CaseInsensitive))
                return;
            RunSchemaSQL(QStringLiteral("ALTER TABLE %1 ADD %2 ")
                                 .arg(db::DdlBuilder::bracketed(Table), db::DdlBuilder::bracketed(Column)) +
                             TypeSQL,
                         connection, SchemaErrorsReported());
        }
        // The column is looked up again instead of relying on the ALTER: after a failure the guard
        // stays unset and the next call tries again. A column that was there all along sets the
        // guard too, which spares later calls the catalog test.
        if (ColumnExists(Table, Column, &connection))
            WriteConfig(AddedColumnsSection, key, QStringLiteral("1"));
    } catch (const db::DbError& e) {
        SQLMonitorAdd(QStringLiteral("***********************          Hata : ") + e.text(), true);
    }
}

void AddMissingColumns(const db::TableDefinition& Table, db::Connection& Connection)
{
    const db::DdlBuilder ddl = SchemaDdlFor(Connection);
    // One snapshot serves the whole loop, so a definition must not name a column twice: the second
    // entry would be added again.
    const QHash<QString, db::ColumnInfo> existing = TableColumns(Connection, Table.name);
    for (const db::ColumnDefinition& column : Table.columns) {
        const auto found = existing.constFind(column.name.toUpper());
        if (found == existing.constEnd()) {
            for (const QString& statement : ddl.addColumn(Table.name, column))
                Connection.execute(statement);
        } else if (IsSqlServerConnection(Connection)) {
            // SQLite does not enforce declared text lengths, so only SQL Server needs the
            // widening.
            WidenIfNarrow(Connection, Table.name, column, *found);
        }
    }
}

void CreateTableFromDataSet(const db::TableDefinition& DataSet)
{
    db::Connection& connection = *MainConnection();
    const db::DdlBuilder ddl = SchemaDdlFor(connection);
    // Reading the columns needs the table to exist already; this function adds fields but neither
    // creates the table nor widens a column.
    const QHash<QString, db::ColumnInfo> existing = TableColumns(connection, DataSet.name);
    for (const db::ColumnDefinition& field : DataSet.columns) {
        if (existing.contains(field.name.toUpper())) continue;
        if (IsSqlServerConnection(connection))
            OpenSQLOnQ3(QStringLiteral("ALTER TABLE %1 ADD %2 %3")
                            .arg(db::DdlBuilder::bracketed(DataSet.name),
                                 db::DdlBuilder::bracketed(field.name), ddl.addedColumnType(field)));
        else
            for (const QString& statement : ddl.addColumn(DataSet.name, field))
                OpenSQLOnQ3(statement);
    }
}

void CreateTableFromDataSet(TDDSet& DataSet)
{
    db::TableDefinition table;
    table.name = DataSet.TableNameFind();
    for (const TDDFieldDef& field : DataSet.FieldDefs)
        table.columns.append(field.Column());
    // Without a table name the schema step is skipped, but the dataset is still opened. Opening
    // comes last so that the designed fields find their columns.
    if (!table.name.isEmpty()) CreateTableFromDataSet(table);
    DataSet.open();
}

void BuildTableFromDataSet(const db::TableDefinition& Table, db::Connection* Connection)
{
    if (Table.columns.isEmpty() || Table.name.isEmpty()) return;
    db::Connection& connection = ConnectionOrMain(Connection);
    // The wait form stays up on return. CreateDataModuleTables hides it after its last table;
    // another caller has to hide it itself.
    ShowWaitForm(Table.name + QStringLiteral(" is checked now..."));
    const db::ColumnDefinition& key = Table.keyColumn();
    try {
        if (IsSqlServerConnection(connection)) {
            // On SQL Server the table is created with its key column alone and AddMissingColumns
            // supplies the others, so new and old tables take the same path. Without SQL for the
            // key nothing is built. SQLite creates the table from the full definition instead.
            const QString keySql = SchemaDdlFor(connection).keyColumnSql(key);
            if (keySql.isEmpty()) return;
            CreateTableIfMissing(Table.name, key.name, keySql, &connection);
        } else if (!CreateTableIfMissing(Table, &connection)) {
            return;
        }
        // The old counter row must be gone before SayacBul runs, as the two calls together restart
        // the counter. SAYACLAR therefore has to exist before tables with an integer key are
        // built.
        if (key.type == db::ColumnType::Integer) {
            RunSQL(QStringLiteral("DELETE FROM SAYACLAR WHERE [TABLENAME]=") + QuotedSQL(Table.name),
                   &connection);
            SayacBul(connection, Table.name, key.name);
        }
        AddMissingColumns(Table, connection);
    } catch (const stop::SilentAbort&) {
        // The error was shown; the next table goes on.
    } catch (const db::DbError& e) {
        // ReportDatabaseFailure is asked first, so an error it has already reported is not shown a
        // second time.
        if (!ReportDatabaseFailure(e) && !ContainsExpecting(e.text())) ShowMsg(e.text());
    }
}

void CreateDataModuleTables(TSchemaModule Module)
{
    db::Connection* connection =
        Module == TSchemaModule::TFDMSETUPTABLO ? SetupConnection() : MainConnection();
    // The tables need their database, so this comes before the loop. When CreateSetupDatabase is
    // itself the caller, its running flag makes this call return at once, and the two do not
    // recurse.
    if (Module == TSchemaModule::TFDMSETUPTABLO) EnsureSetupDatabaseExists();
    for (const db::TableDefinition& table : SchemaModuleTables(Module)) {
        bool view = false;
        try {
            // If the test fails, the entry is treated as a table, and BuildTableFromDataSet deals
            // with the error when it meets it.
            view = IsView(table.name, connection);
        } catch (const db::DbError&) {
        }
        if (view) continue;
        BuildTableFromDataSet(table, connection);
        if (table.name.toUpper() == QLatin1String("SAYACLAR")) CreateSpreadId2(connection);
    }
    HideWaitForm();
}

void EnsureAccessTables()
{
    // This only creates: a table that already exists is left as it is, even when its columns
    // differ from the definition.
    for (const db::TableDefinition& table : FrameworkTables(TFrameworkTableSet::Access))
        CreateTableIfMissing(table, MainConnection());
}

void EnsureMenuTables()
{
    if (!IsSqlServerConnection(*MainConnection())) return;
    for (const db::TableDefinition& table : FrameworkTables(TFrameworkTableSet::Menu))
        CreateTableIfMissing(table, MainConnection());
}

void EnsureLanguageTables()
{
    db::Connection& setup = *SetupConnection();
    // The main connection decides the SQL dialect while the statements run on the setup
    // connection, so both must be the same kind of database.
    const bool sqlServer = IsSqlServerConnection(*MainConnection());
    bool found = false;
    try {
        // object_id gives NULL for an unknown name, which ISNULL turns into 0, so 0 means missing.
        // A failed query leaves found false as well and leads to the same stop.
        found = sqlServer ? SQLLookupInteger(QStringLiteral(
                                "SELECT ISNULL(object_id(N'DIVEROVIVI.DBO.LANGCODE'),0) ")) != 0
                          : TableExists(QStringLiteral("LANGCODE"), &setup);
    } catch (const db::DbError&) {
    }
    if (!found) ShowStopError(QStringLiteral("Tablo bulunamadı önce genel bakımı çalıştırınız."));
    if (sqlServer) {
        // There is no test for an existing index: on a later run the statement fails and the error
        // is ignored. With IGNORE_DUP_KEY an insert of many rows loses only its duplicates, not
        // the whole statement.
        RunSchemaSQL(QStringLiteral("CREATE UNIQUE INDEX LANGDICT_IDX ON [LANGDICT] ([APPNAME],[TYPE],[TR])\r"
                                    "    WITH (IGNORE_DUP_KEY = ON);"),
                     setup, false);
    } else {
        // IGNORE_DUP_KEY: a duplicate row is dropped without an error.
        if (!SqliteObjectExists(setup, QStringLiteral("LANGDICT_IDX")))
            RunSchemaSQL(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS LANGDICT_IDX ON [LANGDICT] "
                                        "([APPNAME],[TYPE],[TR])"),
                         setup, false);
        // SQLite has no IGNORE_DUP_KEY, so this trigger takes its part: a second row with the same
        // APPNAME, TYPE and TR is silently dropped. IS is used because it treats two NULLs as
        // equal, whereas "=" would not match them and a SQLite unique index lets them both in.
        if (!SqliteObjectExists(setup, QStringLiteral("LANGDICT_IGNORE_DUP_KEY")))
            RunSchemaSQL(
                QStringLiteral("CREATE TRIGGER IF NOT EXISTS LANGDICT_IGNORE_DUP_KEY BEFORE INSERT ON "
                               "[LANGDICT] WHEN EXISTS (SELECT 1 FROM [LANGDICT] WHERE [APPNAME] IS "
                               "NEW.[APPNAME] AND [TYPE] IS NEW.[TYPE] AND [TR] IS NEW.[TR]) BEGIN SELECT "
                               "RAISE(IGNORE); END"),
                setup, false);
    }
    const QString rows = QStringLiteral("('TR','TURKCE'),('EN','ENGLISH'),('DE','DEUTSCH'),('NL','DUTCH'),"
                                        "('FR','FRENCH'),('RU','RUSSIAN'),('IT','ITALIAN'),('AR','ARABIC'),"
                                        "('TH','THAI'),('FA','PERSIAN')");
    if (sqlServer) {
        // The count and the insert travel in one batch, and rows go in only while LANGCODE is
        // empty, so a list that was edited or shortened is not filled up again.
        RunSchemaSQL(
            QStringLiteral("IF (SELECT COUNT(*) FROM LANGCODE)=0 \r INSERT INTO LANGCODE (LANGCODE,LANGNAME) "
                           "VALUES ") +
                rows,
            setup, false);
        return;
    }
    try {
        // One row is enough to show that the list was filled before. If the test fails, the insert
        // is still attempted.
        if (QueryHasRows(setup, QStringLiteral("SELECT LANGCODE FROM LANGCODE LIMIT 1"))) return;
    } catch (const db::DbError&) {
    }
    RunSchemaSQL(QStringLiteral("INSERT INTO LANGCODE (LANGCODE,LANGNAME) VALUES ") + rows, setup, false);
}

void AccessDBYarat() {}
