/*
 * Builds a program folder in which the data module works on SQLite files, and takes it down again.
 * The order counts: globals are reset and the folder set before TFSDM is created, and FSDM is used
 * only after that.
 */
#include "support/DataModuleFolder.h"

#include "core/settings/ConfigCache.h"
#include "core/state/ProgramGlobals.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/sql/DdlBuilder.h"

#include <QDir>
#include <stdexcept>

namespace testsupport {

DataModuleFolder::DataModuleFolder()
{
    ResetProgramGlobals();
    SetProgramFolder(folder.path());
    // SQLite creates a missing file but not a missing folder.
    QDir(folder.path()).mkpath(QStringLiteral("DB"));
    KeepParametersInMemory = true;
    ShowConfigReads = false;
    ClearConfigCache();
    dataModule = std::make_unique<TFSDM>();
    FSDM->DB->setAfterConnect({});
    useFile(*FSDM->DB, QStringLiteral("DB/KORVANA.db"));
    createFrameworkTable(*FSDM->DB, TFrameworkTableSet::Std, QStringLiteral("CONFIG"));
}

DataModuleFolder::~DataModuleFolder()
{
    release();
}

void DataModuleFolder::useFile(db::Connection& Connection, const QString& File) const
{
    // The hook is cleared first, so it cannot run when the connection opens on the test file.
    Connection.setBeforeConnect({});
    Connection.setConnectionString(db::ConnectionString::jetFile(folder.filePath(File)));
}

TKorvanaDB& DataModuleFolder::useSetupDatabase()
{
    useFile(*FSDM->DBSetup, QStringLiteral("DB/DIVEROVIVI.db"));
    return *FSDM->DBSetup;
}

void DataModuleFolder::createFrameworkTable(db::Connection& Connection, TFrameworkTableSet Set,
                                            const QString& Table)
{
    const db::TableDefinition* definition = FindFrameworkTable(Set, Table);
    // An unknown table name is a mistake in the test, so it throws.
    if (!definition) throw std::logic_error("no framework table " + Table.toStdString());
    for (const QString& sql : db::DdlBuilder(Connection.dialect()).createTable(*definition))
        Connection.execute(sql);
}

void DataModuleFolder::release()
{
    // The data module goes first, while the globals and cache it was created with are still there.
    // The destructor calls this again; an already empty pointer is no problem.
    dataModule.reset();
    ClearConfigCache();
    ResetProgramGlobals();
}

} // namespace testsupport
