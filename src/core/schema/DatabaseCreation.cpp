#include "core/schema/DatabaseCreation.h"

#include "core/ProgramGlobals.h"
#include "core/SDM.h"
#include "core/config/IniValues.h"
#include "core/data/ConnectionDatabaseName.h"
#include "core/data/ConnectionSettings.h"
#include "core/data/DatabaseFailure.h"
#include "core/data/SQLHelpers.h"
#include "core/data/SQLLiterals.h"
#include "core/messages/InputDialogs.h"
#include "core/messages/MessageDialogs.h"
#include "core/schema/DMSetupTablo.h"
#include "core/schema/FrameworkTables.h"
#include "core/util/FileUtils.h"
#include "core/windows/StatusBar.h"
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
    if (ExecuteAll(*FSDM->DB, statements, &error) || SQLServerDatabaseExists(SetupDatabase)) return;
    if (!ExecuteAll(*FSDM->DB, {QStringLiteral("CREATE DATABASE DIVEROVIVI")}, &error))
        ShowMsg(QStringLiteral("Can not create DIVEROVIVI Database. ") + error);
}

void CreateSetupCounterTable()
{
    db::Connection& setup = *FSDM->DBSetup;
    try {
        setup.open();
        if (IsSqlServerConnection(setup)) {
            if (!TableExists(QStringLiteral("SAYACLAR"), &setup))
                setup.execute(
                    QStringLiteral("CREATE TABLE [dbo].[SAYACLAR] ([TABLENAME] [NVARchar](50) NOT NULL, "
                                   "[SIRANO] [int] NULL, CONSTRAINT [PK_SAYACLAR] PRIMARY KEY CLUSTERED "
                                   "([TABLENAME]) ON [PRIMARY]) ON [PRIMARY]"));
        } else {
            for (const QString& statement :
                 db::DdlBuilder(db::SqlDialect::sqlite())
                     .createTable(*FindFrameworkTable(TFrameworkTableSet::Setup, QStringLiteral("SAYACLAR"))))
                setup.execute(statement);
        }
    } catch (const db::DbError& e) {
        if (!ReportDatabaseFailure(e)) ShowMsg(e.text());
    }
}

// The main database's file on SQLite, relative to the program folder.
QString EmbeddedDatabaseFile(const QString& Name)
{
    ReadConnectionParams();
    const QString main = DatabaseName.isEmpty() ? QStringLiteral("DB\\KORVANA.db") : DatabaseName;
    const qsizetype slash = qMax(main.lastIndexOf(QLatin1Char('\\')), main.lastIndexOf(QLatin1Char('/')));
    return main.left(slash + 1) + Name + QStringLiteral(".db");
}

bool EmbeddedDatabaseExists(const QString& File)
{
    const QFileInfo file(NormalizePath(EmbeddedDatabasePath(File)));
    return file.exists() && file.size() > 0;
}

bool DatabaseAlreadyExists(const QString& Name)
{
    if (!MainIsSqlServer()) return EmbeddedDatabaseExists(EmbeddedDatabaseFile(Name));
    ReadConnectionParams();
    return SQLServerDatabaseExists(Name);
}

void CreateCompanyDatabase(const QString& Name)
{
    if (!MainIsSqlServer()) return; // the SQLite file is made when the connection first opens it
    FSDM->ADOdb->execute(QStringLiteral("CREATE DATABASE [") + Name +
                         QStringLiteral("] COLLATE Turkish_CI_AS "));
    FSDM->ADOdb->execute(QStringLiteral("ALTER  DATABASE [") + Name +
                         QStringLiteral("]  SET RECOVERY SIMPLE   "));
}

// A number for the SQL text, or null: nothing else reaches the statement.
QString NumberOrNull(const QString& Text)
{
    bool number = false;
    const int value = Text.trimmed().toInt(&number);
    return number ? QString::number(value) : QStringLiteral("null");
}

void RecordCompany(const QString& Name, const QString& Version, const QString& Module)
{
    const QString values = QuotedSQL(Name) + QLatin1Char(',') + QuotedSQL(FSDM->DB->connectionString()) +
                           QLatin1Char(',') + NumberOrNull(Version) + QLatin1Char(',') +
                           NumberOrNull(Module) + QLatin1Char(')');
    if (MainIsSqlServer())
        RunSQL(QStringLiteral(
                   "IF (SELECT COUNT(*) FROM master.dbo.SYSDATABASES WHERE name='DIVEROVIVI')=1 \r "
                   "INSERT INTO DIVEROVIVI.DBO.SIRKETLER (SIRKETADI,SIRKETCS,QNVVERSION,MODUL) VALUES (") +
                   values,
               FSDM->DB);
    else
        RunSQL(QStringLiteral("INSERT INTO SIRKETLER (SIRKETADI,SIRKETCS,QNVVERSION,MODUL) VALUES (") +
                   values,
               FSDM->DBSetup);
}

// "table.column" folded for a case-insensitive lookup; ASCII names (all of
// the definitions') without the full Unicode folding.
QString FoldedColumnName(const QString& Table, const QString& Column)
{
    QString name = Table + u'.' + Column;
    for (QChar& c : name) {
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
        return false;
    }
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
        Connection.execute(QStringLiteral("BEGIN IMMEDIATE"));
        Connection.execute(QStringLiteral("ROLLBACK"));
    } catch (const db::DbError& e) {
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
    static const QRegularExpression allowed(QStringLiteral("^[\\p{L}\\p{N}_]{1,100}$"));
    return allowed.match(Name).hasMatch();
}

bool DMDatabaseYarat(QString CompanyName, const QString& Version, const QString& Module)
{
    if (CompanyName.isEmpty()) CompanyName = AskText(QStringLiteral("Şirket Adını Giriniz "));
    CompanyName = CompanyName.trimmed();
    if (CompanyName.isEmpty()) return false;
    if (!IsValidDatabaseName(CompanyName))
        ShowStopError(QStringLiteral("Veritabanı adı yalnız harf, rakam ve \"_\" içerebilir: ") +
                      CompanyName);
    if (DatabaseAlreadyExists(CompanyName)) ShowStopError(QStringLiteral("Bu veritabanı zaten mevcut!"));
    CreateCompanyDatabase(CompanyName);

    FSDM->qSec->close();
    FSDM->ADOdb->close();
    FSDM->DB->close();
    PresetConnectionString.clear();
    SelectedDatabaseName = MainIsSqlServer() ? CompanyName : EmbeddedDatabaseFile(CompanyName);
    const QString selected = SelectedDatabaseName;

    for (const char* table : {"SAYACLAR", "CONFIG"})
        BuildTableFromDataSet(*FindFrameworkTable(TFrameworkTableSet::Std, QLatin1String(table)), FSDM->DB);
    CreateDataModuleTables(TSchemaModule::TFDMSTDTABLO);
    FSDM->DatabaseGenelBakimYapilmali = true;
    if (ModuleId == 1024)
        CreateDataModuleTables(TSchemaModule::TFDMQNVTABLO);
    else if (ModuleId == 4096)
        CreateDataModuleTables(TSchemaModule::TFdmSPATable);
    else if (ModuleId <= 8)
        for (TSchemaModule module :
             {TSchemaModule::TFDMONTABLO, TSchemaModule::TFDMONSATISTABLO, TSchemaModule::TFDMPOSTABLO})
            CreateDataModuleTables(module);
    EnsureSetupDatabaseExists();
    CreateDataModuleTables(TSchemaModule::TFDMSETUPTABLO);
    RecordCompany(CompanyName, Version, Module);

    const bool sqlServer = MainIsSqlServer();
    const QString section = sqlServer ? QStringLiteral("SQL Server Params") : ProgramIniSection;
    const QString key = sqlServer ? QStringLiteral("Database Name") : QStringLiteral("Veri Tabanı Dosyası");
    const QString value = sqlServer ? CompanyName : selected;
    if (ReadDatabaseIni(section, key, QString()).isEmpty() ||
        Confirm(QStringLiteral("Bu veritabanının açılışta otomatik olarak gelmesini ister misiniz.?")))
        WriteDatabaseIni(section, key, value);
    FSDM->DB->close();
    UpdateStatusBar();
    SelectedDatabaseName.clear();
    return true;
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
        setup.execute(QStringLiteral("UPDATE SIRKETLER SET QNVVERSION=1 WHERE QNVVERSION IS NULL"));
        if (!CreateTableIfMissing(rights, &setup))
            ShowMsg(QStringLiteral("SIRKETLER_YETKI tablosu oluşturulamadı."));
        return;
    }
    // The column tests look in SIRKETLER only.
    const auto addColumn = [&](const QString& column, const QString& type) {
        setup.execute(QStringLiteral("IF NOT EXISTS (SELECT name FROM syscolumns WHERE name = ") +
                      QuotedSQL(column) +
                      QStringLiteral(" AND id = OBJECT_ID('SIRKETLER') )  ALTER TABLE SIRKETLER ADD ") +
                      column + QLatin1Char(' ') + type);
    };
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
    for (auto [set, connection] :
         {std::pair{TFrameworkTableSet::Setup, FSDM->DBSetup}, std::pair{TFrameworkTableSet::Std, FSDM->DB}})
        if (!SchemaComplete(FrameworkTables(set), *connection))
            ShowStopError(QStringLiteral("Veritabanı tabloları oluşturulamadı: ") +
                          ConnectionDatabaseName(connection));
}
