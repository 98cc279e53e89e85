/*
 * Extends the reporting fixture for tests of the report definition: SetUp runs DBBakim on the
 * setup database, and the helpers make a definition, query a connection or replace its backend.
 */
#include "ReportToolFixture.h"

#include "core/schema/DMSetupTablo.h"
#include "core/schema/FrameworkTables.h"
#include "platform/db/sql/SqlDialect.h"
#include "reporting/tool/definition/Report.Designer.h"

void ReportToolFixture::SetUp()
{
    ReportingFixture::SetUp();
    TKrvReportDesigner::DBBakim(useSetupDatabase());
}

std::unique_ptr<TKrvReportDesigner> ReportToolFixture::definition(int Module)
{
    auto Report = std::make_unique<TKrvReportDesigner>();
    Report->SetCnn(FSDM->DB);
    Report->SetCnnList(FSDM->DBSetup);
    Report->Aktif_Modul = Module;
    return Report;
}

int ReportToolFixture::count(db::Connection& Connection, const QString& Sql)
{
    // Counts the rows fetched, so a SELECT COUNT(*) gives 1 whatever number it holds; value reads
    // that number.
    return int(Connection.query(Sql).rows.size());
}

QVariant ReportToolFixture::value(db::Connection& Connection, const QString& Sql)
{
    const db::ResultSet Result = Connection.query(Sql);
    // A result without rows gives an invalid QVariant.
    return Result.rows.size() ? Result.rows[0][0] : QVariant();
}

db::RecordingBackend& ReportToolFixture::recordedSqlServer(db::Connection& Connection)
{
    auto Backend = std::make_unique<db::RecordingBackend>(db::SqlDialect::sqlServer());
    // Taken before the move, which empties Backend. The returned reference is good only while the
    // connection keeps this backend.
    db::RecordingBackend* Recording = Backend.get();
    Connection.setBackend(std::move(Backend));
    return *Recording;
}
