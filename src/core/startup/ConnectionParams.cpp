// The before- and after-connect work of the data module's connections.
#include "core/startup/ConnectionParams.h"
#include "core/data/ConnectionSettings.h"

#include "core/data/SDM.h"
#include "core/data/SQLHelpers.h"
#include "core/desktop/FormRouter.h"
#include "core/messages/MessageDialogs.h"
#include "core/schema/SchemaCatalog.h"
#include "core/settings/ConnectionParamsMessages.h"
#include "core/settings/IniValues.h"
#include "core/startup/ConnectionParams_p.h"
#include "core/startup/DatabaseFiles.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/FileUtils.h"
#include "core/windows/FormClasses.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DbError.h"
#include "platform/db/backends/LocalPath.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/ini/IniFile.h"
#include "platform/stop/SilentAbort.h"
#include "platform/ui/Application.h"

#include <QFileInfo>

namespace {

const QString SelectionClass = QStringLiteral("TFDYSec");
constexpr int SelectionChosen = 1; // the selection dialog's OK result
// A longer path cannot name a file here; it is refused before the file system is asked.
constexpr qsizetype LongestPath = 4096;

QStringList missingParameters()
{
    QStringList missing;
    if (!SQLServerMode) {
        missing << DatabaseFileKey();
        return missing;
    }
    if (ServerName.isEmpty()) missing << QStringLiteral("Server Name");
    if (LoginName.isEmpty()) missing << QStringLiteral("Login Name");
    if (ActiveDatabaseName.isEmpty()) missing << QStringLiteral("Database Name");
    return missing;
}

enum class TSelectionOutcome
{
    Unavailable, // no layer has registered the dialog
    Chosen,      // the dialog opened the main connection on the chosen database
    Left         // closed without a choice
};

// The database selection dialog, modally through the form router. Leaving it
// while the program starts ends the run.
TSelectionOutcome OpenDatabaseSelection()
{
    if (!IsFormClassRegistered(SelectionClass)) return TSelectionOutcome::Unavailable;
    const int result = OpenForm(SelectionClass, 0, nullptr, true);
    if (ui::applicationTerminated()) throw stop::SilentAbort(); // the run ends: no connect error follows
    if (result == SelectionChosen) return TSelectionOutcome::Chosen;
    if (ProgramStarting) {
        ui::terminateApplication();
        throw stop::SilentAbort();
    }
    return TSelectionOutcome::Left;
}

// Database.Ini must read as text; an error names it and says why.
void RequireReadableConnectionFile()
{
    const QString path = DatabaseIniPath();
    const ini::IniFault fault = ini::IniFile(path).fault();
    if (fault != ini::IniFault::None)
        throw db::DbError(db::DbErrorKind::Configuration, UnreadableIniFileMessage(path, fault));
}

bool embeddedDatabaseExists(const QString& Database)
{
    const QString path = EmbeddedDatabasePath(Database);
    return path.size() <= LongestPath && QFileInfo::exists(db::localFilePath(path));
}

// The embedded file Database.Ini names must exist; one the run chose (a new
// company) is made when it is opened.
bool configuredDatabaseMissing()
{
    return !SQLServerMode && SelectedDatabaseName.isEmpty() && !DatabaseName.isEmpty() &&
           !embeddedDatabaseExists(DatabaseName);
}

// A configured embedded database that does not exist is never created: the
// message names it and the selection dialog offers the existing ones. Returns
// once the dialog has opened the main connection on one of them.
void RefuseMissingDatabaseFile(const QString& Database)
{
    const QString message = MissingDatabaseFileMessage(EmbeddedDatabasePath(Database));
    if (!IsFormClassRegistered(SelectionClass)) throw db::DbError(db::DbErrorKind::Configuration, message);
    ShowWarning(message);
    if (OpenDatabaseSelection() != TSelectionOutcome::Chosen) throw stop::SilentAbort(); // already said
}

} // namespace

void ConnectDB(db::Connection&)
{
    TKorvanaDB& main = *FSDM->DB;
    // A read on the way out (the message saying why) gets its default.
    if (StartIsEnding())
        throw db::DbError(db::DbErrorKind::Configuration, QStringLiteral("Program başlatılamadı."));
    if (!PresetConnectionString.isEmpty()) {
        main.close();
        main.setConnectionString(PresetConnectionString);
        return;
    }
    RequireReadableConnectionFile();
    ReadConnectionParams();
    ActiveDatabaseName = SelectedDatabaseName.isEmpty() ? DatabaseName : SelectedDatabaseName;
    if (configuredDatabaseMissing()) {
        RefuseMissingDatabaseFile(DatabaseName);
        return;
    }
    if (SetupConnectionString(main, ActiveDatabaseName) ||
        OpenDatabaseSelection() != TSelectionOutcome::Unavailable)
        return;
    throw db::DbError(db::DbErrorKind::Configuration,
                      QStringLiteral("Veritabanı bağlantı parametreleri eksik (%1.Ini): %2")
                          .arg(DatabaseIniName(), missingParameters().join(QStringLiteral(", "))));
}
void MainConnectionAfterConnect(db::Connection& Connection)
{
    if (Connection.dialect().kind() != db::SqlDialect::Kind::SqlServer) return;
    ExecQuery(QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED"), &Connection);
    // The date-time literals are written month first.
    ExecQuery(QStringLiteral("SET DATEFORMAT mdy"), &Connection);
}

void SetupSideConnection(db::Connection& Connection, const QString& Name)
{
    ReadConnectionParams();
    if (SQLServerMode) {
        SetupConnectionString(Connection, Name);
        return;
    }
    // Side files only beside a main database that exists (the main connect offers the selection).
    if (configuredDatabaseMissing())
        throw db::DbError(db::DbErrorKind::Configuration,
                          MissingDatabaseFileMessage(EmbeddedDatabasePath(DatabaseName)));
    const QString main = DatabaseName.isEmpty() ? DefaultEmbeddedDatabase() : DatabaseName;
    const qsizetype slash = qMax(main.lastIndexOf(QLatin1Char('\\')), main.lastIndexOf(QLatin1Char('/')));
    SetupConnectionString(Connection, main.left(slash + 1) + SiblingDatabaseFileName(Name));
}

void RefuseServerConnectionInFileMode(const db::Connection& Connection)
{
    if (!db::ConnectionString::parse(Connection.connectionString()).isSqlServer()) return;
    // The main connection as opened (a company chosen on a server), else as Database.Ini says.
    if (FSDM && IsSqlServerConnection(*FSDM->DB)) return;
    throw db::DbError(db::DbErrorKind::Configuration,
                      ServerConnectionInFileModeMessage(Connection.objectName(),
                                                        DatabaseIniName() + QStringLiteral(".Ini")));
}

void TFSDM::DBEntBeforeConnect(db::Connection& Connection)
{
    if (UserBranchId.isEmpty())
        ShowStopError(QStringLiteral("Kullanıcı Şubesi Belirlenmemiş ! Ent DB Açılamaz."));
    const QString column = FindApplicationWindow(QStringLiteral("FPersonelEnt"))
                               ? QStringLiteral("PERSONELCONNSTR")
                               : QStringLiteral("HOTELCONNSTR");
    QString connectionString = SQLLookupString(QStringLiteral("SELECT ") + column +
                                               QStringLiteral(" FROM SUBELER WHERE SUBEID=0") + UserBranchId);
    if (FindApplicationWindow(QStringLiteral("FMuhFisAktarim")))
        connectionString =
            SQLLookupString(QStringLiteral("SELECT QNVCONNSTR FROM SUBELER WHERE SUBEID=0") + UserBranchId);
    Connection.setConnectionString(connectionString);
    RefuseServerConnectionInFileMode(Connection);
}

void TFSDM::DBEntAfterConnect(db::Connection& Connection)
{
    for (const char* statement :
         {"ALTER TABLE DEPGGMUH ADD FHESAPID INT", "ALTER TABLE FATISL ADD MASMERID INT",
          "ALTER TABLE PANDEPTGG ADD FHESAPID INT"}) {
        try {
            Connection.execute(QString::fromLatin1(statement));
        } catch (const db::DbError&) {
        }
    }
}
