// The dataset storage loading 10,000 events from a SQLite table, against
// opening the same dataset bare; and finding the due reminders among them.
#include "BenchmarkProgram.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/scheduler/DatasetStorage.h"
#include "platform/scheduler/Reminders.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const int eventCount = bench::size(10000, 200);
// Both dataset benchmarks and the reminder search use this one query, so they read the same rows
// in the same order.
const char* const selectAll = "SELECT * FROM TAKVIM ORDER BY ID";

struct Fixture
{
    QTemporaryDir dir;
    db::Connection connection{"DB"};
    scheduler::EventFieldMap map;

    Fixture()
    {
        connection.setConnectionString(db::ConnectionString::jetFile(dir.filePath("BENCH.db")));
        connection.execute("CREATE TABLE TAKVIM (ID INTEGER PRIMARY KEY, BASLAMA DATETIME, BITIS DATETIME, "
                           "KONU NVARCHAR(100), YER NVARCHAR(50), KAYNAKLAR NVARCHAR(100), TAMAMLANDI INT, "
                           "ANIMSAT BIT, ANIMSATDK INT, FIRMAID INT, PROJEID INT, FIRMA NVARCHAR(60))");
        // Event i starts i times 45 minutes after this moment and ends as the next one starts:
        // event 1 runs from 08:45 to 09:30. That is 32 events a day, so 10,000 of them cover a
        // little over 312 days.
        const QDateTime first(QDate(2026, 1, 1), QTime(8, 0));
        connection.beginTransaction();
        for (int i = 1; i <= eventCount; ++i) {
            // The multiplication is done in 64 bits; in a 32-bit int the seconds would overflow
            // from about 795,000 events on.
            const QDateTime start = first.addSecs(qint64(i) * 45 * 60);
            // Every third event has its reminder flag set, and all carry 15 minutes. Event 17 gets
            // the resource list "5;2", from 17 % 12 and 17 % 5.
            connection.execute("INSERT INTO TAKVIM VALUES (?,?,?,?,?,?,?,?,?,?,?,?)",
                               {i, start, start.addSecs(45 * 60), QStringLiteral("Misafir %1").arg(i),
                                QString::number(100 + i % 300),
                                QStringLiteral("%1;%2").arg(i % 12).arg(i % 5), i % 101, i % 3 == 0, 15,
                                i % 40, i % 90, QStringLiteral("Firma %1").arg(i % 40)});
        }
        connection.commit();
        // The map ties each event property to a column of TAKVIM, so a column renamed in the
        // CREATE statement must be renamed here as well.
        map.id = "ID";
        map.start = "BASLAMA";
        map.finish = "BITIS";
        map.subject = "KONU";
        map.location = "YER";
        map.resourceIds = "KAYNAKLAR";
        map.taskComplete = "TAMAMLANDI";
        map.reminder = "ANIMSAT";
        map.reminderMinutes = "ANIMSATDK";
        // Each pair holds the custom field's name first and the column it is read from second.
        map.customFields = {{"FirmaId", "FIRMAID"}, {"ProjeId", "PROJEID"}, {"FIRMA", "FIRMA"}};
    }
};

Fixture& fixture()
{
    return bench::sharedFixture<Fixture>();
}

void BM_DatasetOpenBare(benchmark::State& state)
{
    Fixture& f = fixture();
    db::Dataset dataset("tTakvim");
    dataset.setConnection(&f.connection);
    for (auto _ : state) {
        // The SQL is set in every pass because the storage benchmark does so too; the two then
        // differ only in what the storage adds.
        dataset.setSql(selectAll);
        dataset.open();
        benchmark::DoNotOptimize(dataset.recordCount());
        dataset.close();
    }
    state.SetItemsProcessed(state.iterations() * eventCount);
}

void BM_DatasetStorageLoad(benchmark::State& state)
{
    Fixture& f = fixture();
    db::Dataset dataset("tTakvim");
    dataset.setConnection(&f.connection);
    scheduler::DatasetStorage storage(dataset, f.map);
    for (auto _ : state) {
        dataset.setSql(selectAll);
        // Nothing here opens the dataset, so load() has to do it, and its time includes the fetch
        // that the bare benchmark measures.
        storage.load();
        benchmark::DoNotOptimize(storage.eventCount());
        // Closing makes the next pass read the table again instead of finding the dataset open.
        dataset.close();
    }
    // Checked after the dataset is closed, so the storage must keep its events without it. A short
    // load would otherwise pass for a fast one.
    if (storage.eventCount() != eventCount) state.SkipWithError("not every event was read");
    state.SetItemsProcessed(state.iterations() * eventCount);
}

// Goal: within 5 ms.
void BM_DueReminders(benchmark::State& state)
{
    Fixture& f = fixture();
    db::Dataset dataset("tTakvim");
    dataset.setConnection(&f.connection);
    dataset.setSql(selectAll);
    scheduler::DatasetStorage storage(dataset, f.map);
    storage.load();
    scheduler::Reminders reminders(storage);
    // With 10,000 events this moment falls among them: event 2885 has started and event 2886 has
    // not. With 200 events all of them lie before it, as they end in early January.
    const QDateTime now = scheduler::wallClock(QDate(2026, 4, 1), QTime(12, 0));
    qsizetype due = 0;
    for (auto _ : state) {
        due = reminders.dueAt(now).size();
        benchmark::DoNotOptimize(due);
    }
    // An empty result would mean that the search was timed without finding anything, so it is
    // reported as an error.
    if (due == 0) state.SkipWithError("no reminder fell due");
    state.counters["due"] = double(due);
}

// The warm-up and the minimum time are the same for both sides of the ratio, so neither gains from
// a warmer cache or a longer run.
BENCHMARK(BM_DatasetOpenBare)
    ->Unit(benchmark::kMillisecond)
    ->MinWarmUpTime(bench::seconds(1))
    ->MinTime(bench::seconds(2));
BENCHMARK(BM_DatasetStorageLoad)
    ->Unit(benchmark::kMillisecond)
    ->MinWarmUpTime(bench::seconds(1))
    ->MinTime(bench::seconds(2));
BENCHMARK(BM_DueReminders)->Unit(benchmark::kMillisecond)->MinTime(bench::seconds(1));

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarksWithRatios(argc, argv,
                                          {{"BM_DatasetStorageLoad", "BM_DatasetOpenBare", "2x"}});
}
