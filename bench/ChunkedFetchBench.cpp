// The first 1,000 rows of a 300,000-row report visible: a dataset opened in
// chunks with a grid model over it, every value of the first chunk read
// through the model, against a bare sqlite3 loop reading the same SELECT's
// first 1,000 rows (numbers as numbers, texts as QString).
#include "BenchmarkProgram.h"
#include "ReportTable.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/grid/columns/GridColumns.h"
#include "platform/grid/model/GridDataModel.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// In a smoke run the 3,000 rows are still three times visibleRows, so the first chunk can fill and
// leave rows unread.
const int rowCount = bench::size(300000, 3000);
constexpr int visibleRows = 1000;
const char* const selectAll = "SELECT ID, KOD, ADI, TUTAR, TARIH FROM RAPOR ORDER BY ID";

struct Fixture
{
    // The order of these members matters: file is built from dir, and the connection, declared
    // last, is destroyed before dir removes the folder.
    QTemporaryDir dir;
    QString file = dir.filePath("RAPOR.db");
    db::Connection connection{"DB"};

    Fixture()
    {
        connection.setConnectionString(db::ConnectionString::jetFile(file));
        bench::createReportTable(connection, QStringLiteral("RAPOR"), rowCount);
    }
};

Fixture& fixture()
{
    return bench::sharedFixture<Fixture>();
}

void BM_ChunkedReportFirstRows(benchmark::State& state)
{
    Fixture& f = fixture();
    // Dataset, columns and model are set up once outside the loop, so an iteration times only the
    // chunked open, the reads through the model and the close.
    db::Dataset dataset("QAdo");
    dataset.setConnection(&f.connection);
    dataset.setSql(selectAll);
    db::DataSource source(&dataset);
    grid::GridColumns columns;
    for (const char* name : {"ID", "KOD", "ADI", "TUTAR", "TARIH"})
        columns.add(QString::fromLatin1(name));
    grid::GridDataModel model(&columns);
    model.setDataSource(&source);
    for (auto _ : state) {
        dataset.openInChunks(visibleRows);
        // A chunk of another size would make the comparison with the bare loop meaningless, so the
        // run is marked as failed and yields no ratio.
        if (model.rowCount() != visibleRows) state.SkipWithError("the first chunk is not 1,000 rows");
        for (int row = 0; row < visibleRows; ++row)
            for (int column = 0; column < model.columnCount(); ++column)
                benchmark::DoNotOptimize(model.data(model.index(row, column), Qt::EditRole));
        dataset.close();
    }
}

void BM_BareSqliteFirstRows(benchmark::State& state)
{
    Fixture& f = fixture();
    sqlite3* handle = nullptr;
    // fixture() has already created and filled the file, so a read-only handle is enough. Opening
    // it stays outside the timed loop.
    sqlite3_open_v2(f.file.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(handle, selectAll, -1, &statement, nullptr);
        // Copies the text into a QString, because SQLite's pointer is valid only until the next
        // step or finalize. The byte count saves a search for the terminator.
        const auto text = [statement](int column) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                                     sqlite3_column_bytes(statement, column));
        };
        // The SELECT has no LIMIT: the loop itself stops after 1,000 rows, and finalising the
        // statement drops the rest of the result.
        for (int row = 0; row < visibleRows && sqlite3_step(statement) == SQLITE_ROW; ++row) {
            benchmark::DoNotOptimize(sqlite3_column_int64(statement, 0));
            benchmark::DoNotOptimize(sqlite3_column_int64(statement, 1));
            benchmark::DoNotOptimize(text(2));
            benchmark::DoNotOptimize(sqlite3_column_double(statement, 3));
            benchmark::DoNotOptimize(text(4));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(handle);
}

BENCHMARK(BM_ChunkedReportFirstRows)
    ->Unit(benchmark::kMillisecond)
    ->MinWarmUpTime(bench::seconds(0.5))
    ->MinTime(bench::seconds(1));
BENCHMARK(BM_BareSqliteFirstRows)
    ->Unit(benchmark::kMillisecond)
    ->MinWarmUpTime(bench::seconds(0.5))
    ->MinTime(bench::seconds(1));

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The names must match the registered benchmark functions exactly, or the reporter finds no
    // pair to divide.
    return bench::runBenchmarksWithRatios(argc, argv,
                                          {{"BM_ChunkedReportFirstRows", "BM_BareSqliteFirstRows", "2x"}});
}
