#pragma once

#include "core/data/SDM.h"
#include "core/schema/FrameworkTables.h"
#include "support/TempFolder.h"

#include <memory>

namespace testsupport {

// A temporary program folder with the data module on SQLite: DB on
// DB/KORVANA.db holding the CONFIG table as the schema defines it, its
// connect hooks off, the configuration kept in memory with an empty cache.
// Every program global starts at its start value and goes back to it when
// the module is released.
class DataModuleFolder
{
public:
    DataModuleFolder();
    ~DataModuleFolder();
    DataModuleFolder(const DataModuleFolder&) = delete;
    DataModuleFolder& operator=(const DataModuleFolder&) = delete;

    // Points Connection at a SQLite file of the folder ("DB/DIVEROVIVI.db"),
    // without its before-connect.
    void useFile(db::Connection& Connection, const QString& File) const;
    // DBSetup on DB/DIVEROVIVI.db.
    TKorvanaDB& useSetupDatabase();
    // Creates a framework table on Connection from its definition.
    static void createFrameworkTable(db::Connection& Connection, TFrameworkTableSet Set,
                                     const QString& Table);

    // Frees the data module, empties the configuration cache and resets the
    // program globals; the folder stays until the fixture goes.
    void release();

    TempFolder folder;
    std::unique_ptr<TFSDM> dataModule;
};

} // namespace testsupport
