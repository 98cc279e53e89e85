#include "core/startup/DatabaseFiles.h"

#include "core/data/ConnectionSettings.h"
#include "core/data/Connections.h"
#include "core/messages/MessageDialogs.h"
#include "core/schema/DatabaseCreation.h"
#include "core/settings/ConnectionParamsMessages.h"
#include "core/settings/IniValues.h"
#include "core/settings/ProgramFolders.h"
#include "core/startup/ConnectionParams_p.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/FileUtils.h"
#include "platform/db/DbError.h"
#include "platform/files/FileError.h"
#include "platform/files/SafeFileWriter.h"
#include "platform/ini/IniFile.h"
#include "platform/stop/SilentAbort.h"
#include "platform/ui/Application.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

bool startEnding = false;

// Says why the program cannot start and ends the run. The message window
// itself reads settings: they find no connection to open.
[[noreturn]] void endStart(const QString& Message)
{
    startEnding = true;
    PresentMessage({TMessageDialogKind::Error, Message});
    ui::terminateApplication();
    throw stop::SilentAbort();
}

// Whether the program may create files in Folder (tried, not read off the
// permission bits, which the superuser passes by).
bool folderWritable(const QString& Folder)
{
    QTemporaryFile probe(Folder + QStringLiteral("/.yazma-denemesi-XXXXXX"));
    return probe.open();
}

// The default embedded database file, empty, with its folder. It exists
// before the connection file names it, so a first start cut short starts
// afresh next time and completes.
void createDefaultDatabaseFile()
{
    if (!folderWritable(ProgramFolder())) endStart(UnwritableFolderMessage(ProgramFolder()));
    const QString file = ProgramFolder() + NormalizePath(DefaultEmbeddedDatabase());
    const QString folder = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(folder) || !folderWritable(folder)) endStart(UnwritableFolderMessage(folder));
    if (QFileInfo::exists(file)) return;
    try {
        files::SafeFileWriter::write(file, {});
    } catch (const files::FileError& e) {
        endStart(e.refused() ? e.message() : UnwritableFolderMessage(folder));
    }
}

// The connection file at start. Without one (a first start) the embedded
// database is created and the file written in file mode; one that cannot be
// read ends the run and stays as it was.
void prepareConnectionFile()
{
    const QString path = FileInFolder(ProgramFolder(), DatabaseIniName() + QStringLiteral(".Ini"));
    const QFileInfo info(path);
    if (info.exists() || info.isSymLink()) {
        const ini::IniFault fault = ini::IniFile(path).fault();
        if (fault != ini::IniFault::None) endStart(UnreadableIniFileMessage(path, fault));
        return;
    }
    createDefaultDatabaseFile();
    try {
        WriteDatabaseIni(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("0"));
    } catch (const std::exception& e) {
        endStart(QString::fromUtf8(e.what()));
    }
}

// The main file before the side files: a missing one is refused (and the
// selection offered) before any side file is made. Other failures are left
// to the schema step, which reports them.
void openEmbeddedMainDatabase()
{
    if (SQLServerMode) return;
    try {
        MainConnection()->open();
    } catch (const db::DbError&) {
    }
}

} // namespace

bool StartIsEnding()
{
    return startEnding;
}

void BringUpDatabase()
{
    startEnding = false;
    prepareConnectionFile();
    ReadConnectionParams();
    openEmbeddedMainDatabase();
    EnsureEmbeddedSchema();
}
