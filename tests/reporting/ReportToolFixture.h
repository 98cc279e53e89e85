#pragma once

#include "ReportingFixture.h"
#include "platform/db/backends/RecordingBackend.h"

#include <memory>

class TKrvReportDesigner;

// The reporting fixture with the setup database: DBSetup on the SQLite file
// DB/DIVEROVIVI.db that DB has attached, with RT_REPORTS and RT_USERRIGHTS
// as the schema module defines them.
class ReportToolFixture : public ReportingFixture
{
protected:
    void SetUp() override;

    // A definition on the setup connection (list) and DB (report).
    std::unique_ptr<TKrvReportDesigner> definition(int Module = 1);
    // The number of rows of a statement's result.
    int count(db::Connection& Connection, const QString& Sql);
    QVariant value(db::Connection& Connection, const QString& Sql);
    // A connection answering as SQL Server and recording its statements.
    db::RecordingBackend& recordedSqlServer(db::Connection& Connection);
};
