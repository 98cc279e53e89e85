#pragma once

#include "core/SDM.h"
#include "core/config/ConfigCache.h"
#include "core/data/KorvanaDB.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>

// A data module on a fresh SQLite program folder with its CONFIG table, for
// the benchmarks of forms.
struct BenchDataModule
{
    QTemporaryDir dir;
    std::unique_ptr<TFSDM> dataModule;

    BenchDataModule()
    {
        SetProgramFolder(dir.path());
        QDir(dir.path()).mkpath(QStringLiteral("DB"));
        KeepParametersInMemory = true;
        dataModule = std::make_unique<TFSDM>();
        TKorvanaDB& connection = *FSDM->DB;
        connection.setBeforeConnect({});
        connection.setAfterConnect({});
        connection.setConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
                                       dir.filePath(QStringLiteral("DB/KORVANA.db")));
        connection.execute(QStringLiteral(
            "CREATE TABLE CONFIG (CONFIGID INTEGER PRIMARY KEY AUTOINCREMENT, PROGNAME NVARCHAR(50), "
            "SECTIONSTR NVARCHAR(200), KEYNAME NVARCHAR(200), VALUESTR NVARCHAR(200), TYPES SMALLINT, "
            "ALTERNATIVES NVARCHAR(255))"));
    }

    // The setup connection on its own SQLite file beside KORVANA.db.
    TKorvanaDB& setupConnection()
    {
        TKorvanaDB& setup = *FSDM->DBSetup;
        setup.setBeforeConnect({});
        setup.setConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
                                  dir.filePath(QStringLiteral("DB/DIVEROVIVI.db")));
        return setup;
    }
};
