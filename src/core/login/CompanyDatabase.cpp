/*
 * Creates a company database from nothing: it settles the name, makes room for the database on SQL
 * Server or SQLite, builds the framework tables in it and records it in SIRKETLER. DMDatabaseYarat
 * drives the helpers above it in that order, and those that touch a database ask
 * IsSqlServerConnection which way to go. The steps share the connections of FSDM and the globals
 * SelectedDatabaseName and PresetConnectionString, so the connections are closed when the
 * selection changes. A scope guard puts the earlier selection back if a step after the creation
 * throws.
 */
#include "core/login/CompanyDatabase.h"

#include "core/data/ConnectionSettings.h"
#include "core/data/SDM.h"
#include "core/data/SQLHelpers.h"
#include "core/data/SQLLiterals.h"
#include "core/desktop/StatusBar.h"
#include "core/messages/MessageDialogs.h"
#include "core/schema/DMSetupTablo.h"
#include "core/schema/DatabaseCreation.h"
#include "core/schema/FrameworkTables.h"
#include "core/schema/SchemaCatalog.h"
#include "core/settings/IniValues.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/FileUtils.h"
#include "core/windows/InputDialogs.h"
#include "platform/db/Connection.h"
#include "platform/text/TurkishText.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>

namespace {

// The main database's file on SQLite, relative to the program folder.
QString EmbeddedDatabaseFile(const QString& Name)
{
    ReadConnectionParams();
    const QString main = DatabaseName.isEmpty() ? QStringLiteral("DB\\KORVANA.db") : DatabaseName;
    // Either slash may end the folder part. With the default path the last one is at index 2, so
    // left(3) keeps "DB\" and the name ABC gives "DB\ABC.db". Without a slash the index is -1,
    // left(0) is empty and the bare file name remains.
    const qsizetype slash = qMax(main.lastIndexOf(QLatin1Char('\\')), main.lastIndexOf(QLatin1Char('/')));
    return main.left(slash + 1) + Name + QStringLiteral(".db");
}

// A database file of that name in its folder, in any letter case (the
// server's collation is case-insensitive by the Turkish rule).
bool EmbeddedDatabaseExists(const QString& File)
{
    const QFileInfo file(NormalizePath(EmbeddedDatabasePath(File)));
    const QString wanted = text::turkishUpper(file.fileName());
    const QFileInfoList files = file.dir().entryInfoList(QDir::Files);
    return std::any_of(files.cbegin(), files.cend(), [&wanted](const QFileInfo& existing) {
        // A file of zero bytes does not count as a database, so its name can still be used.
        return existing.size() > 0 && text::turkishUpper(existing.fileName()) == wanted;
    });
}

bool DatabaseAlreadyExists(const QString& Name)
{
    if (!IsSqlServerConnection(*FSDM->DB)) return EmbeddedDatabaseExists(EmbeddedDatabaseFile(Name));
    // The SQLite way reads the connection settings inside EmbeddedDatabaseFile; this way has to do
    // it here, before the server is asked.
    ReadConnectionParams();
    return SQLServerDatabaseExists(Name);
}

void CreateCompanyDatabase(const QString& Name)
{
    if (!IsSqlServerConnection(*FSDM->DB))
        return; // the SQLite file is made when the connection first opens it
    // The name is placed between the brackets as it stands, so this relies on the
    // IsValidDatabaseName check DMDatabaseYarat makes beforehand.
    FSDM->ADOdb->execute(QStringLiteral("CREATE DATABASE [") + Name +
                         QStringLiteral("] COLLATE Turkish_CI_AS "));
    FSDM->ADOdb->execute(QStringLiteral("ALTER  DATABASE [") + Name +
                         QStringLiteral("]  SET RECOVERY SIMPLE   "));
}

// A number for the SQL text, or null: nothing else reaches the statement.
QString NumberOrNull(const QString& Text)
{
    // Text is parsed and printed again, so " 007 " becomes 7, while an empty text or "4.2" fails
    // toInt and becomes null.
    bool number = false;
    const int value = Text.trimmed().toInt(&number);
    return number ? QString::number(value) : QStringLiteral("null");
}

void RecordCompany(const QString& Name, const QString& Version, const QString& Module)
{
    // The list ends with the closing bracket of VALUES, which both statements below leave open.
    const QString values = QuotedSQL(Name) + QLatin1Char(',') + QuotedSQL(FSDM->DB->connectionString()) +
                           QLatin1Char(',') + NumberOrNull(Version) + QLatin1Char(',') +
                           NumberOrNull(Module) + QLatin1Char(')');
    // On the server the row is written only if the database holding SIRKETLER exists there;
    // otherwise nothing is recorded and no error arises. On SQLite the row goes to the setup
    // database, which is why EnsureSetupDatabaseExists runs earlier.
    if (IsSqlServerConnection(*FSDM->DB))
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

} // namespace

bool DMDatabaseYarat(QString CompanyName, const QString& Version, const QString& Module)
{
    if (CompanyName.isEmpty()) CompanyName = AskText(QStringLiteral("Şirket Adını Giriniz "));
    CompanyName = CompanyName.trimmed();
    // A name of blanks only ends here without a question, since the test for asking was made
    // before trimming.
    if (CompanyName.isEmpty()) return false;
    if (!IsValidDatabaseName(CompanyName))
        ShowStopError(QStringLiteral("Veritabanı adı yalnız harf, rakam ve \"_\" içerebilir: ") +
                      CompanyName);
    if (DatabaseAlreadyExists(CompanyName)) ShowStopError(QStringLiteral("Bu veritabanı zaten mevcut!"));
    CreateCompanyDatabase(CompanyName);

    // A later step's error reaches the caller with the run back on the database it had.
    const QString previousSelection = SelectedDatabaseName;
    // Both values are copied before they change, because the guard below can only restore what was
    // saved here.
    const QString previousPreset = PresetConnectionString;
    auto backOnPrevious = qScopeGuard([&] {
        SelectedDatabaseName = previousSelection;
        PresetConnectionString = previousPreset;
        FSDM->qSec->close();
        FSDM->DB->close();
    });
    FSDM->qSec->close();
    FSDM->ADOdb->close();
    FSDM->DB->close();
    PresetConnectionString.clear();
    // The two kinds of selection differ: a server takes the bare database name, SQLite the path of
    // the file.
    SelectedDatabaseName = IsSqlServerConnection(*FSDM->DB) ? CompanyName : EmbeddedDatabaseFile(CompanyName);
    const QString selected = SelectedDatabaseName;

    for (const char* table : {"SAYACLAR", "CONFIG"})
        BuildTableFromDataSet(*FindFrameworkTable(TFrameworkTableSet::Std, QLatin1String(table)), FSDM->DB);
    CreateDataModuleTables(TSchemaModule::TFDMSTDTABLO);
    FSDM->DatabaseGenelBakimYapilmali = true;
    // The running module picks the further table sets, not the Module argument, which is only
    // recorded. ModuleId 8 gets three sets, 1024 and 4096 one each, and a value such as 16 or 128
    // keeps just the standard and setup tables.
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

    const bool sqlServer = IsSqlServerConnection(*FSDM->DB);
    const QString section = sqlServer ? QStringLiteral("SQL Server Params") : ProgramIniSection;
    const QString key = sqlServer ? QStringLiteral("Database Name") : QStringLiteral("Veri Tabanı Dosyası");
    const QString value = sqlServer ? CompanyName : selected;
    // With no startup database stored yet the new one is written without asking, as the first test
    // already decides; otherwise the user must agree before the entry is replaced.
    if (ReadDatabaseIni(section, key, QString()).isEmpty() ||
        Confirm(QStringLiteral("Bu veritabanının açılışta otomatik olarak gelmesini ister misiniz.?")))
        WriteDatabaseIni(section, key, value);
    FSDM->DB->close();
    // From here on the old selection must not return, so the guard is released before the status
    // bar is updated, while SelectedDatabaseName still names the new company.
    backOnPrevious.dismiss();
    UpdateStatusBar();
    SelectedDatabaseName.clear();
    return true;
}
