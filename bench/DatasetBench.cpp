// Opening a 100,000-row, 10-column SQLite query into the buffered dataset and
// walking it, against a plain sqlite3 prepared-statement loop over the same rows;
// and appending and posting 10,000 rows through the dataset, against plain
// parameterised INSERTs of the same rows, both in one transaction.
#include "BenchmarkProgram.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/dataset/Dataset.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

const int rowCount = bench::size(100000, 1000);
// The column order is relied on by BM_PlainSqliteLoop, which reads 0 to 3 as integers, 4 and 5 as
// doubles and 6 to 9 as text.
const char* const selectAll = "SELECT ID, A, B, C, F, G, S1, S2, S3, TS FROM BENCH ORDER BY ID";

struct Fixture
{
    // Declared before the connection and so destroyed after it: the database is closed by the time
    // the folder is removed.
    QTemporaryDir dir;
    QString file;
    db::Connection connection{"DB"};

    Fixture()
    {
        file = dir.filePath("BENCH.db");
        connection.setConnectionString(db::ConnectionString::jetFile(file));
        connection.execute("CREATE TABLE BENCH (ID INTEGER PRIMARY KEY, A INT, B INT, C SMALLINT, F FLOAT, "
                           "G MONEY, S1 NVARCHAR(20), S2 NVARCHAR(40), S3 NVARCHAR(10), TS DATETIME)");
        connection.beginTransaction();
        // Every value follows from i. Row 61 gets A 183, B 61, C 5, F 30.5, G 76.25, S3 "TR61" and
        // TS "2024-03-06 10:01:00". The day stays within 1 to 28 and the minute within 0 to 59, so
        // each date is valid.
        for (int i = 1; i <= rowCount; ++i)
            connection.execute("INSERT INTO BENCH VALUES (?,?,?,?,?,?,?,?,?,?)",
                               {i, i * 3, i % 1000, i % 7, i * 0.5, i * 1.25, QStringLiteral("Kod %1").arg(i),
                                QStringLiteral("Açıklama satırı %1 ğüşiöç").arg(i),
                                QStringLiteral("TR%1").arg(i % 97),
                                QStringLiteral("2024-03-%1 10:%2:00")
                                    .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                                    .arg(i % 60, 2, 10, QLatin1Char('0'))});
        connection.commit();
    }
};

Fixture& fixture()
{
    return bench::sharedFixture<Fixture>();
}

// Times a full open, a walk over all rows and the close. The dataset object itself is reused, so
// its construction is not counted.
void BM_BufferedDataset(benchmark::State& state)
{
    Fixture& f = fixture();
    db::Dataset dataset("qBench");
    dataset.setConnection(&f.connection);
    for (auto _ : state) {
        dataset.setSql(selectAll);
        dataset.open();
        qint64 checksum = 0;
        // Asks for each field's value as a QVariant. No null was inserted, so the sum grows by 10
        // a row, to 1,000,000 for a full run; its use is to keep the reads from being optimised
        // away.
        for (dataset.first(); !dataset.eof(); dataset.next())
            for (int c = 0; c < dataset.fieldCount(); ++c)
                checksum += dataset.field(c).value().isNull() ? 0 : 1;
        benchmark::DoNotOptimize(checksum);
        dataset.close();
    }
    state.SetItemsProcessed(state.iterations() * rowCount);
}

// Reads the same rows straight from SQLite without storing them or converting texts to QString.
// The statement is prepared anew in each iteration, to match the dataset's open.
void BM_PlainSqliteLoop(benchmark::State& state)
{
    Fixture& f = fixture();
    sqlite3* handle = nullptr;
    sqlite3_open_v2(f.file.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(handle, selectAll, -1, &statement, nullptr);
        qint64 checksum = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            checksum += sqlite3_column_int64(statement, 0) + sqlite3_column_int64(statement, 1) +
                        sqlite3_column_int64(statement, 2) + sqlite3_column_int64(statement, 3);
            checksum += qint64(sqlite3_column_double(statement, 4) + sqlite3_column_double(statement, 5));
            for (int c = 6; c < 10; ++c) {
                // The text is fetched before its byte count, so the count refers to the UTF-8
                // form.
                benchmark::DoNotOptimize(sqlite3_column_text(statement, c));
                checksum += sqlite3_column_bytes(statement, c);
            }
        }
        sqlite3_finalize(statement);
        benchmark::DoNotOptimize(checksum);
    }
    sqlite3_close(handle);
    state.SetItemsProcessed(state.iterations() * rowCount);
}

const int postedRows = bench::size(10000, 200);

// The values in column order after ID, which SQLite assigns. Both insert benchmarks use this list,
// so they write the same rows.
QVariantList postedRow(int i)
{
    return {QStringLiteral("Kod %1").arg(i), i, i * 0.5, QStringLiteral("Açıklama ğüşiöç %1").arg(i)};
}

// Not shared through sharedFixture: each call of a posting benchmark builds its own database in
// its own folder, and so starts with an empty table.
struct PostFixture
{
    QTemporaryDir dir;
    db::Connection connection{"DB"};

    PostFixture()
    {
        connection.setConnectionString(db::ConnectionString::jetFile(dir.filePath("POST.db")));
        connection.execute("CREATE TABLE POSTED (ID INTEGER PRIMARY KEY AUTOINCREMENT, KOD NVARCHAR(20), "
                           "ADET INT, TUTAR FLOAT, ACIKLAMA NVARCHAR(60))");
    }
    void empty() { connection.execute("DELETE FROM POSTED"); }
};

void BM_DatasetPostInserts(benchmark::State& state)
{
    PostFixture f;
    db::Dataset dataset("qPost");
    dataset.setConnection(&f.connection);
    // The condition is never true, so opening yields the field definitions without rows, and the
    // dataset holds only what is appended.
    dataset.setSql("SELECT ID, KOD, ADET, TUTAR, ACIKLAMA FROM POSTED WHERE 1=0");
    for (auto _ : state) {
        dataset.open();
        // The transaction opens after the dataset and ends before it closes. Without it SQLite
        // would commit every posted row on its own, and that cost would hide the dataset's.
        f.connection.beginTransaction();
        for (int i = 0; i < postedRows; ++i) {
            const QVariantList row = postedRow(i);
            dataset.append();
            // Field 0 is ID and is left unset for AUTOINCREMENT, hence c + 1: row[0] goes to KOD,
            // row[3] to ACIKLAMA.
            for (int c = 0; c < row.size(); ++c)
                dataset.field(c + 1).setValue(row[c]);
            dataset.post();
        }
        f.connection.commit();
        dataset.close();
        // Only the emptying is left out of the timing; open, commit and close are counted.
        state.PauseTiming();
        f.empty();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * postedRows);
}

// The baseline names its columns without ID, so SQLite numbers the rows here as well.
void BM_PlainInserts(benchmark::State& state)
{
    PostFixture f;
    for (auto _ : state) {
        f.connection.beginTransaction();
        for (int i = 0; i < postedRows; ++i)
            f.connection.execute("INSERT INTO POSTED (KOD, ADET, TUTAR, ACIKLAMA) VALUES (?,?,?,?)",
                                 postedRow(i));
        f.connection.commit();
        state.PauseTiming();
        f.empty();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * postedRows);
}

// Measured warm: a program reopens its lists, and the first open of a process pays for fresh memory.
BENCHMARK(BM_BufferedDataset)
    ->Unit(benchmark::kMillisecond)
    ->MinWarmUpTime(bench::seconds(1))
    ->MinTime(bench::seconds(2));
BENCHMARK(BM_PlainSqliteLoop)
    ->Unit(benchmark::kMillisecond)
    ->MinWarmUpTime(bench::seconds(1))
    ->MinTime(bench::seconds(2));
// No warm-up is set for the two insert benchmarks, unlike the two reading ones above.
BENCHMARK(BM_DatasetPostInserts)->Unit(benchmark::kMillisecond)->MinTime(bench::seconds(2));
BENCHMARK(BM_PlainInserts)->Unit(benchmark::kMillisecond)->MinTime(bench::seconds(2));

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The second pair has no goal: its ratio is printed for information only.
    return bench::runBenchmarksWithRatios(argc, argv,
                                          {{"BM_BufferedDataset", "BM_PlainSqliteLoop", "1.5x"},
                                           {"BM_DatasetPostInserts", "BM_PlainInserts", nullptr}});
}
