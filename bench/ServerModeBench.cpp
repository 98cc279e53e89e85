// Server mode over a 100,000-row SQLite table: opening a view and showing its
// first page against the same view over the buffered dataset (which fetches
// every row on open), and a filter with a footer sum computed by the server.
// Over 200,000 rows with a key that is not unique: opening and the first page
// against one bare LIMIT/OFFSET page query in the key's order.
#include "BenchmarkProgram.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/grid/model/ServerModeModel.h"
#include "platform/grid/view/GridTableView.h"

#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const int rowCount = bench::size(100000, 1000);
const int bigRowCount = bench::size(200000, 2000);
const char* const selectAll = "SELECT ID, KOD, ADI, TUTAR FROM BENCH";
const char* const selectBig = "SELECT ID, KOD, ADI, TUTAR FROM BIG";

// The folder outlives the connection, as members are destroyed in reverse order, so the database
// is closed before its file is removed.
struct Fixture
{
    QTemporaryDir dir;
    db::Connection connection{"DB"};

    Fixture()
    {
        connection.setConnectionString(db::ConnectionString::jetFile(dir.filePath("SRV.db")));
        connection.execute(
            "CREATE TABLE BENCH (ID INTEGER PRIMARY KEY, KOD INT, ADI NVARCHAR(40), TUTAR MONEY)");
        connection.beginTransaction();
        for (int i = 1; i <= rowCount; ++i)
            connection.execute("INSERT INTO BENCH VALUES (?,?,?,?)",
                               {i, i % 1000, QStringLiteral("Misafir %1").arg(i), (i % 977) * 0.25});
        connection.commit();
        // ID is deliberately a plain column here, without a primary key, and KOD has no index, so
        // ordering by KOD has to sort the rows.
        connection.execute("CREATE TABLE BIG (ID INTEGER, KOD INT, ADI NVARCHAR(40), TUTAR MONEY)");
        connection.beginTransaction();
        // 7919 shares no factor with 200,000, so the IDs are the numbers 1 to 200,000, each once,
        // in scattered order: i = 1 gives 7920 and i = 26 gives 5895. The largest product,
        // 1,583,800,000, still fits a 32-bit int; above 271,181 rows it would not. KOD repeats
        // every 500 rows, so each value has 400 rows.
        for (int i = 1; i <= bigRowCount; ++i)
            connection.execute("INSERT INTO BIG VALUES (?,?,?,?)",
                               {(i * 7919) % bigRowCount + 1, i % 500, QStringLiteral("Misafir %1").arg(i),
                                (i % 977) * 0.25});
        connection.commit();
    }
};

Fixture& fixture()
{
    return bench::sharedFixture<Fixture>();
}

void BM_ServerModeOpenAndFirstPage(benchmark::State& state)
{
    for (auto _ : state) {
        // The model gets a pointer to the view's columns, so the view is declared first and
        // outlives it.
        grid::GridTableView view;
        grid::ServerModeModel model(&view.columns());
        model.setConnection(&fixture().connection);
        model.setSql(selectAll);
        model.open();
        view.setServerModel(&model);
        view.resize(900, 700);
        view.show();
        // repaint() paints at once, while update() would only queue the painting; no event loop
        // runs here to carry it out.
        view.tableView()->viewport()->repaint();
        benchmark::DoNotOptimize(view.visibleRowCount());
    }
}

void BM_BufferedGridOpenAndFirstPage(benchmark::State& state)
{
    for (auto _ : state) {
        db::Dataset dataset("qBENCH");
        dataset.setConnection(&fixture().connection);
        dataset.setSql(selectAll);
        // The dataset is opened before the view is attached, so the full fetch is inside the
        // timing and the fields exist when the columns are created from them.
        dataset.open();
        db::DataSource source(&dataset);
        grid::GridTableView view;
        view.setDataSource(&source);
        view.createColumnsForFields();
        view.resize(900, 700);
        view.show();
        view.tableView()->viewport()->repaint();
        benchmark::DoNotOptimize(view.visibleRowCount());
    }
}

void BM_ServerModeFilterAndSum(benchmark::State& state)
{
    grid::GridColumns columns;
    grid::ServerModeModel model(&columns);
    model.setConnection(&fixture().connection);
    model.setSql(selectAll);
    model.open();
    int round = 0;
    for (auto _ : state) {
        grid::FilterCriteria criteria;
        // Each pass asks for another KOD, so the sum for the previous filter cannot be used again.
        // In 100,000 rows each value matches 100: KOD 5 is in rows 5, 1005, 2005 and so on. After
        // 1,000 passes the values repeat.
        criteria.root.addItem("KOD", grid::FilterOperator::Equal, {round++ % 1000});
        model.setFilter(criteria);
        benchmark::DoNotOptimize(model.summary("TUTAR", grid::SummaryKind::Sum));
    }
}

void BM_ServerModeFirstPageNonUniqueKey(benchmark::State& state)
{
    for (auto _ : state) {
        // The columns are used without a view, so only the model's work is timed, with no
        // painting.
        grid::GridColumns columns;
        grid::ServerModeModel model(&columns);
        model.setConnection(&fixture().connection);
        model.setSql(selectBig);
        model.setKeyFieldNames({"KOD"});
        model.open();
        // Reading a cell of row 0 makes sure that the first rows have really been fetched, and not
        // just the view opened.
        benchmark::DoNotOptimize(model.value(0, "ID"));
    }
}

void BM_BareLimitOffsetPage(benchmark::State& state)
{
    // At 200,000 rows KOD 0 alone has 400 rows, so the whole page shares one key value and SQL
    // leaves open which 100 of them come back. The text is built outside the loop, so only the
    // query is timed.
    const QString page =
        QStringLiteral("SELECT * FROM (%1) T ORDER BY T.KOD LIMIT 100 OFFSET 0").arg(selectBig);
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture().connection.query(page));
}

} // namespace

// The iteration counts are set by hand because a pass over these tables is slow; only the filter
// benchmark runs by time.
BENCHMARK(BM_ServerModeFirstPageNonUniqueKey)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(10));
BENCHMARK(BM_BareLimitOffsetPage)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(10));
BENCHMARK(BM_ServerModeOpenAndFirstPage)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(5));
BENCHMARK(BM_BufferedGridOpenAndFirstPage)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(5));
BENCHMARK(BM_ServerModeFilterAndSum)->Unit(benchmark::kMillisecond)->MinTime(bench::seconds(1));

int main(int argc, char** argv)
{
    // Qt reads this variable when the application object is made, so it has to be set before. A
    // value already set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fixture(); // the tables are filled before any timing
    // The first pair is given no wanted ratio; the second has to stay within its text.
    return bench::runBenchmarksWithRatios(
        argc, argv,
        {{"BM_ServerModeOpenAndFirstPage", "BM_BufferedGridOpenAndFirstPage", nullptr},
         {"BM_ServerModeFirstPageNonUniqueKey", "BM_BareLimitOffsetPage", "2x"}});
}
