/*
 * Creates and completes whole databases and leaves the single tables mostly to
 * CreateDataModuleTables. CreateSetupDatabase keeps a fixed order: database, counter table, module
 * tables, language tables. It and CreateDataModuleTables can reach each other through
 * EnsureSetupDatabaseExists, and the CreatingSetupDatabase flag ends that circle. On SQLite,
 * EnsureEmbeddedSchema compares the definitions with the real columns, builds the incomplete side
 * and then compares again. The flag is a plain bool, so these calls belong on one thread.
 */
#include "core/schema/DatabaseCreation.h"

#include "core/data/ConnectionDatabaseName.h"
#include "core/data/ConnectionSettings.h"
#include "core/data/DatabaseFailure.h"
#include "core/data/SDM.h"
#include "core/data/SQLHelpers.h"
#include "core/data/SQLLiterals.h"
#include "core/messages/MessageDialogs.h"
#include "core/schema/DMSetupTablo.h"
#include "core/schema/FrameworkTables.h"
#include "core/state/ProgramGlobals.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/sql/DdlBuilder.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/files/ProgramFolderFiles.h"
#include "platform/stop/SilentAbort.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <algorithm>

namespace {

const QString SetupDatabase = QStringLiteral("DIVEROVIVI");

bool MainIsSqlServer()
{
    return IsSqlServerConnection(*FSDM->DB);
}

// Runs the remaining statements even after a failure and returns false if at least one failed.
// Error then holds the text of the last failure; on success it is not touched.
bool ExecuteAll(db::Connection& Connection, const QStringList& Statements, QString* Error)
{
    bool ok = true;
    for (const QString& statement : Statements) {
        try {
            Connection.execute(statement);
        } catch (const db::DbError& e) {
            *Error = e.text();
            ok = false;
        }
    }
    return ok;
}

void CreateSetupDatabaseOnServer()
{
    const QStringList statements{QStringLiteral("CREATE DATABASE [DIVEROVIVI] COLLATE Turkish_CI_AS"),
                                 QStringLiteral("ALTER  DATABASE [DIVEROVIVI] SET RECOVERY SIMPLE"),
                                 QStringLiteral("ALTER  DATABASE [DIVEROVIVI] MODIFY FILE (NAME = DIVEROVIVI "
                                                "   , SIZE = 30MB, FILEGROWTH = 10%)"),
                                 QStringLiteral("ALTER  DATABASE [DIVEROVIVI] MODIFY FILE (NAME = "
                                                "DIVEROVIVI_log, SIZE =  5MB, FILEGROWTH = 10%)")};
    QString error;
    // A refused ALTER does not matter as long as the database exists, hence the second test. Only
    // when it is missing is a plain CREATE DATABASE tried, with the server's own collation and
    // sizes.
    if (ExecuteAll(*FSDM->DB, statements, &error) || SQLServerDatabaseExists(SetupDatabase)) return;
    if (!ExecuteAll(*FSDM->DB, {QStringLiteral("CREATE DATABASE DIVEROVIVI")}, &error))
        ShowMsg(QStringLiteral("Can not create DIVEROVIVI Database. ") + error);
}

void CreateSetupCounterTable()
{
    // SAYACLAR must exist before the module's tables are built, because BuildTableFromDataSet
    // deletes the row of each table with an integer key from it.
    db::Connection& setup = *FSDM->DBSetup;
    try {
        // On SQL Server the database may have been created only a moment ago, so the connection is
        // opened here.
        setup.open();
        if (IsSqlServerConnection(setup)) {
            if (!TableExists(QStringLiteral("SAYACLAR"), &setup))
                setup.execute(
                    QStringLiteral("CREATE TABLE [dbo].[SAYACLAR] ([TABLENAME] [NVARchar](50) NOT NULL, "
                                   "[SIRANO] [int] NULL, CONSTRAINT [PK_SAYACLAR] PRIMARY KEY CLUSTERED "
                                   "([TABLENAME]) ON [PRIMARY]) ON [PRIMARY]"));
        } else {
            // The Setup definitions must contain SAYACLAR, since the pointer found is used
            // directly.
            for (const QString& statement :
                 db::DdlBuilder(db::SqlDialect::sqlite())
                     .createTable(*FindFrameworkTable(TFrameworkTableSet::Setup, QStringLiteral("SAYACLAR"))))
                setup.execute(statement);
        }
    } catch (const db::DbError& e) {
        if (!ReportDatabaseFailure(e)) ShowMsg(e.text());
    }
}

// "table.column" folded for a case-insensitive lookup; ASCII names (all of
// the definitions') without the full Unicode folding.
QString FoldedColumnName(const QString& Table, const QString& Column)
{
    QString name = Table + u'.' + Column;
    for (QChar& c : name) {
        // "OTEL.KOD" becomes "otel.kod" in this loop alone. A character beyond ASCII, such as the
        // "ı" in "Adı", hands the whole name to toCaseFolded; the letters lowered before it fold
        // to themselves, so the result is the same.
        if (c.unicode() >= 0x80) return name.toCaseFolded();
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return name;
}

// Whether every table of Tables exists with all its columns: what the
// connection knows without a query, else one catalog query reads what exists.
bool SchemaComplete(const QList<db::TableDefinition>& Tables, db::Connection& Connection)
{
    QStringList names;
    for (const db::TableDefinition& table : Tables)
        names.append(table.name);
    QSet<QString> existing;
    try {
        Connection.open(); // its dialect is known once it is open
        if (Connection.columnsKnownToExist(Tables)) return true;
        const db::ResultSet result =
            Connection.query(db::DdlBuilder(Connection.dialect()).tableColumnsQuery(names));
        for (const auto row : result.rows)
            existing.insert(FoldedColumnName(row[0].toString(), row[1].toString()));
    } catch (const db::DbError&) {
        // A database that cannot be opened or read counts as incomplete; EnsureEmbeddedSchema then
        // calls RequireWritable, which brings the error to the user.
        return false;
    }
    // Only names are compared: a column with another type or size passes, and extra tables or
    // columns do not matter.
    return std::all_of(Tables.begin(), Tables.end(), [&](const db::TableDefinition& table) {
        return std::all_of(table.columns.begin(), table.columns.end(),
                           [&](const db::ColumnDefinition& column) {
                               return existing.contains(FoldedColumnName(table.name, column.name));
                           });
    });
}

// Stops when the database cannot be written (read-only file, locked by
// another program, damaged), before any table is attempted: a failure of the
// file's state with its one message, any other with the database's own error.
void RequireWritable(db::Connection& Connection)
{
    try {
        // BEGIN IMMEDIATE takes SQLite's write lock at once, where a plain BEGIN would put that
        // off until the first write. The ROLLBACK releases it with nothing changed.
        Connection.execute(QStringLiteral("BEGIN IMMEDIATE"));
        Connection.execute(QStringLiteral("ROLLBACK"));
    } catch (const db::DbError& e) {
        // The message has been shown by then, so the abort carries none of its own.
        if (ReportDatabaseFailure(e)) throw stop::SilentAbort();
        ShowStopError(QStringLiteral("Veritabanına yazılamıyor (") + ConnectionDatabaseName(&Connection) +
                      QStringLiteral("): ") + e.text());
    }
}

bool CreatingSetupDatabase = false;

} // namespace

void CreateSetupDatabase()
{
    if (CreatingSetupDatabase) return;
    CreatingSetupDatabase = true;
    // Clears the flag on every way out, exceptions included; if it stayed set, later calls would
    // return without doing anything.
    const auto reset = qScopeGuard([] { CreatingSetupDatabase = false; });
    files::createFolders(ProgramFolder() + QStringLiteral("DBSQL"));
    if (MainIsSqlServer()) CreateSetupDatabaseOnServer();
    CreateSetupCounterTable();
    CreateDataModuleTables(TSchemaModule::TFDMSETUPTABLO);
    EnsureLanguageTables();
}

void EnsureSetupDatabaseExists()
{
    if (CreatingSetupDatabase || !MainIsSqlServer()) return;
    if (!SQLServerDatabaseExists(SetupDatabase)) CreateSetupDatabase();
}

bool IsValidDatabaseName(const QString& Name)
{
    // "Şirket_2024" passes, since \p{L} admits letters of any alphabet; "A-B", "A B" and an empty
    // name fail.
    static const QRegularExpression allowed(QStringLiteral("^[\\p{L}\\p{N}_]{1,50}$"));
    return allowed.match(Name).hasMatch();
}

void UpgradeCompanyTables()
{
    db::Connection& setup = *FSDM->DBSetup;
    const db::TableDefinition& companies =
        *FindFrameworkTable(TFrameworkTableSet::Setup, QStringLiteral("SIRKETLER"));
    const db::TableDefinition& rights =
        *FindFrameworkTable(TFrameworkTableSet::Setup, QStringLiteral("SIRKETLER_YETKI"));
    if (!IsSqlServerConnection(setup)) {
        AddMissingColumns(companies, setup);
        // Rows in which QNVVERSION is still NULL get 1. AddMissingColumns has to run first, or an
        // older table would not have the column.
        setup.execute(QStringLiteral("UPDATE SIRKETLER SET QNVVERSION=1 WHERE QNVVERSION IS NULL"));
        if (!CreateTableIfMissing(rights, &setup))
            ShowMsg(QStringLiteral("SIRKETLER_YETKI tablosu oluşturulamadı."));
        return;
    }
    // The column tests look in SIRKETLER only.
    const auto addColumn = [&](const QString& column, const QString& type) {
        // Column and type go into the statement as they are, so only fixed texts may be passed.
        setup.execute(QStringLiteral("IF NOT EXISTS (SELECT name FROM syscolumns WHERE name = ") +
                      QuotedSQL(column) +
                      QStringLiteral(" AND id = OBJECT_ID('SIRKETLER') )  ALTER TABLE SIRKETLER ADD ") +
                      column + QLatin1Char(' ') + type);
    };
    // The column is added in a batch of its own: SQL Server checks column names when it compiles a
    // batch and would reject the UPDATE below if both were sent together.
    addColumn(QStringLiteral("QNVVERSION"), QStringLiteral("TINYINT"));
    setup.execute(
        QStringLiteral(" IF  EXISTS (SELECT name FROM sysobjects WHERE name = 'SIRKETLER' )  UPDATE "
                       "SIRKETLER SET QNVVERSION=1 WHERE QNVVERSION IS NULL"));
    addColumn(QStringLiteral("MODUL"), QStringLiteral("SMALLINT"));
    try {
        setup.execute(
            QStringLiteral("IF  NOT EXISTS (SELECT name FROM sysobjects WHERE name = 'SIRKETLER_YETKI' )  "
                           "CREATE TABLE [dbo].[SIRKETLER_YETKI] ([SIRKETYETKIID] [int] IDENTITY(1,1) NOT "
                           "NULL, [SIRKETID] [int] NOT NULL, [DATABASE] [nvarchar](50) NOT NULL, "
                           "[KULLANICILAR] [nvarchar](500) NULL) ON [PRIMARY]"));
    } catch (const db::DbError& e) {
        if (!ReportDatabaseFailure(e)) ShowMsg(e.text());
    }
}

void EnsureEmbeddedSchema()
{
    if (MainIsSqlServer()) return;
    const bool setupComplete = SchemaComplete(FrameworkTables(TFrameworkTableSet::Setup), *FSDM->DBSetup);
    const bool companyComplete = SchemaComplete(FrameworkTables(TFrameworkTableSet::Std), *FSDM->DB);
    if (setupComplete && companyComplete) return;
    // The company database first: it holds CONFIG, which the steps read.
    if (!companyComplete) {
        RequireWritable(*FSDM->DB);
        CreateDataModuleTables(TSchemaModule::TFDMSTDTABLO);
    }
    if (!setupComplete) {
        RequireWritable(*FSDM->DBSetup);
        CreateSetupDatabase();
    }
    // The build steps show or swallow many errors and return normally, so the result is checked
    // again. A database that still lacks a table or column stops the program's start here.
    for (auto [set, connection] :
         {std::pair{TFrameworkTableSet::Setup, FSDM->DBSetup}, std::pair{TFrameworkTableSet::Std, FSDM->DB}})
        if (!SchemaComplete(FrameworkTables(set), *connection))
            ShowStopError(QStringLiteral("Veritabanı tabloları oluşturulamadı: ") +
                          ConnectionDatabaseName(connection));
}
