#pragma once

#include "core/data/SDM.h"
#include "platform/db/backends/RecordingBackend.h"
#include "platform/db/sql/SqlDialect.h"
#include "support/ScriptedUiServices.h"
#include "support/TempFolder.h"

#include <memory>

// A temporary program folder with its DB folder and Database.Ini, the data
// module on it and the scripted UI services. The FreeTDS configuration is a
// file of the folder ("freetds.conf", empty unless a test writes it).
class DataModuleFixture
{
public:
    DataModuleFixture();
    ~DataModuleFixture();

    // Database.Ini of the embedded database "DB\KORVANA.db".
    void useEmbeddedDatabase();
    // Database.Ini of a SQL Server database, and DB answering through a recording backend.
    db::RecordingBackend& useRecordedSqlServer();
    QString ini() const { return QString::fromUtf8(folder.readFile("Database.Ini")); }

    testsupport::TempFolder folder;
    testsupport::ScriptedUiServices ui;
    std::unique_ptr<TFSDM> sdm;
};
