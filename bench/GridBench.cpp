// A 100,000-row SQLite query opened into a grid view and scrolled page by
// page with a paint each, against a bare QTableView over a QStandardItemModel
// of the same values; a local filter with a footer sum over the grid,
// against a bare walk of the dataset doing the same test and sum; and a
// grouping by a 1,000-value column with a footer sum, against a bare walk
// summing per value.
#include "BenchmarkProgram.h"
#include "ReportTable.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/grid/view/GridTableView.h"

#include <QApplication>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

// The row count of the full run and of the short run. The fixture creates the table with it, and
// both scrolling benchmarks read all of its rows.
const int rowCount = bench::size(100000, 2000);
const char* const selectAll = "SELECT ID, KOD, ADI, TUTAR, TARIH FROM BENCH ORDER BY ID";

struct Fixture
{
    // Declared before the connection and therefore destroyed after it, so the database is closed
    // before its directory is deleted.
    QTemporaryDir dir;
    db::Connection connection{"DB"};

    Fixture()
    {
        connection.setConnectionString(db::ConnectionString::jetFile(dir.filePath("GRID.db")));
        bench::createReportTable(connection, QStringLiteral("BENCH"), rowCount);
    }
};

Fixture& fixture()
{
    return bench::sharedFixture<Fixture>();
}

// Scrolls a table from top to bottom, a page at a time, painting each page.
void scrollThrough(QTableView& table)
{
    QScrollBar* bar = table.verticalScrollBar();
    // The bar clamps a value beyond its maximum, and the test comes after the painting, so the
    // last, partial page is painted too. With a maximum of 100 and a page step of 30, the values
    // are 0, 30, 60, 90 and 120; the last one shows position 100 and ends the loop. A table that
    // fits on one page has a maximum of 0 and is painted once.
    for (int value = 0;; value += bar->pageStep()) {
        bar->setValue(value);
        // repaint() paints at once. update() would only post a request, and the pages would merge
        // into a single paint later.
        table.viewport()->repaint();
        if (value >= bar->maximum()) break;
    }
}

void BM_GridOpenAndScroll(benchmark::State& state)
{
    for (auto _ : state) {
        // Dataset, source and view are declared in the order of their dependence, so they are
        // destroyed in reverse and the view goes before the data it shows. All of it lies inside
        // the loop, so opening the query and tearing down the view are timed as well.
        db::Dataset dataset("qBENCH");
        dataset.setConnection(&fixture().connection);
        dataset.setSql(selectAll);
        dataset.open();
        db::DataSource source(&dataset);
        grid::GridTableView view;
        view.resize(900, 700);
        view.setDataSource(&source);
        // Comes after open() and setDataSource(), since the columns are made from the fields of
        // the attached dataset.
        view.createColumnsForFields();
        view.show();
        scrollThrough(*view.tableView());
        benchmark::DoNotOptimize(view.visibleRowCount());
    }
}

void BM_BareTableOpenAndScroll(benchmark::State& state)
{
    for (auto _ : state) {
        db::Dataset dataset("qBENCH");
        dataset.setConnection(&fixture().connection);
        dataset.setSql(selectAll);
        dataset.open();
        // The query is opened here just as in the grid's benchmark, so the two differ only in what
        // happens after the rows are read.
        QStandardItemModel model(dataset.recordCount(), dataset.fieldCount());
        for (int row = 0; row < dataset.recordCount(); ++row)
            for (int c = 0; c < dataset.fieldCount(); ++c)
                model.setItem(row, c, new QStandardItem(dataset.field(c).formatValue(dataset.value(row, c))));
        QTableView table;
        table.resize(900, 700);
        table.setModel(&model);
        table.show();
        scrollThrough(table);
        benchmark::DoNotOptimize(model.rowCount());
    }
}

// One open query with its grid, built on first use and shared by the filter and grouping
// benchmarks. Opening is thus not part of their times, but each benchmark must leave the view
// unfiltered and ungrouped for the next one. The member order makes the view go first on
// destruction, then the source, then the dataset.
struct OpenView
{
    db::Dataset dataset{"qBENCH"};
    db::DataSource source;
    grid::GridTableView view;

    OpenView()
    {
        dataset.setConnection(&fixture().connection);
        dataset.setSql(selectAll);
        dataset.open();
        source.setDataset(&dataset);
        view.setDataSource(&source);
        view.createColumnsForFields();
        // The footer sum stays set for the life of the view. The sum per group is added only by
        // the grouping benchmark.
        view.columns().byFieldName("TUTAR")->setSummary(grid::SummaryPosition::Footer,
                                                        {grid::SummaryKind::Sum, {}});
    }
};

OpenView& openView()
{
    return bench::sharedFixture<OpenView>();
}

void BM_GridLocalFilterAndFooterSum(benchmark::State& state)
{
    OpenView& v = openView();
    grid::GridColumn* kod = v.view.columns().byFieldName("KOD");
    grid::GridColumn* tutar = v.view.columns().byFieldName("TUTAR");
    int round = 0;
    for (auto _ : state) {
        // The texts run from 0 to 999 and then start over, so successive iterations filter for
        // different values and the grid has a new selection to compute each time.
        v.view.setFilterRowText(kod, QString::number(round++ % 1000));
        benchmark::DoNotOptimize(v.view.footerSummary(tutar));
        state.PauseTiming();
        // Clearing the filter is left out of the timing, and it makes the next iteration start
        // from all rows again.
        v.view.setFilterRowText(kod, QString());
        state.ResumeTiming();
    }
}

void BM_BareDatasetFilterAndSum(benchmark::State& state)
{
    OpenView& v = openView();
    // The field positions are looked up once, so the loop measures only the walk over the rows.
    const int kod = v.dataset.fieldByName("KOD").index();
    const int tutar = v.dataset.fieldByName("TUTAR").index();
    int round = 0;
    for (auto _ : state) {
        // The same sequence of values as in the grid's benchmark: iteration 0 looks for 0,
        // iteration 999 for 999, iteration 1000 for 0 again.
        const int wanted = round++ % 1000;
        double sum = 0;
        int matched = 0;
        for (int row = 0; row < v.dataset.recordCount(); ++row) {
            if (v.dataset.value(row, kod).toInt() != wanted) continue;
            sum += v.dataset.value(row, tutar).toDouble();
            ++matched;
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(matched);
    }
}

void BM_GridGroupAndFooterSum(benchmark::State& state)
{
    OpenView& v = openView();
    grid::GridColumn* kod = v.view.columns().byFieldName("KOD");
    grid::GridColumn* tutar = v.view.columns().byFieldName("TUTAR");
    // Adds a sum per group to the existing footer sum, so that grouping has to produce both the
    // group sums and the total, like the bare walk below.
    tutar->setSummary(grid::SummaryPosition::GroupFooter, {grid::SummaryKind::Sum, {}});
    for (auto _ : state) {
        v.view.groupBy(kod);
        benchmark::DoNotOptimize(v.view.footerSummary(tutar));
        state.PauseTiming();
        // Ungrouping is not timed, but without it the next groupBy() would meet a view that is
        // already grouped.
        v.view.ungroupAll();
        state.ResumeTiming();
    }
    // The view is shared, so the group sum is taken off again and later benchmarks find only the
    // footer sum.
    tutar->setSummary(grid::SummaryPosition::GroupFooter, {});
}

void BM_BareDatasetGroupAndSum(benchmark::State& state)
{
    OpenView& v = openView();
    const int kod = v.dataset.fieldByName("KOD").index();
    const int tutar = v.dataset.fieldByName("TUTAR").index();
    for (auto _ : state) {
        // The map is built anew in each iteration, so its insertions count as part of the bare
        // grouping. The total is kept next to it in the same pass, as the counterpart of the
        // grid's footer.
        std::map<int, double> sums;
        double total = 0;
        for (int row = 0; row < v.dataset.recordCount(); ++row) {
            const double value = v.dataset.value(row, tutar).toDouble();
            sums[v.dataset.value(row, kod).toInt()] += value;
            total += value;
        }
        benchmark::DoNotOptimize(sums);
        benchmark::DoNotOptimize(total);
    }
}

} // namespace

// Opening and scrolling run a fixed small number of iterations, while the benchmarks on the shared
// view repeat until a minimum time is reached. Both sides of a pair use the same setting, which
// keeps their ratio comparable.
BENCHMARK(BM_GridOpenAndScroll)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(2));
BENCHMARK(BM_BareTableOpenAndScroll)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(2));
BENCHMARK(BM_GridLocalFilterAndFooterSum)->Unit(benchmark::kMillisecond)->MinTime(bench::seconds(2));
BENCHMARK(BM_BareDatasetFilterAndSum)->Unit(benchmark::kMillisecond)->MinTime(bench::seconds(2));
BENCHMARK(BM_GridGroupAndFooterSum)->Unit(benchmark::kMillisecond)->MinTime(bench::seconds(2));
BENCHMARK(BM_BareDatasetGroupAndSum)->Unit(benchmark::kMillisecond)->MinTime(bench::seconds(2));

int main(int argc, char** argv)
{
    // A platform already set in the environment is kept, so the benchmark can also be run on a
    // real display. An empty variable counts as not set.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Each entry names the measured benchmark, its bare counterpart and the ratio between them.
    // The names have to match the registered functions.
    return bench::runBenchmarksWithRatios(
        argc, argv,
        {{"BM_GridOpenAndScroll", "BM_BareTableOpenAndScroll", "2x"},
         {"BM_GridLocalFilterAndFooterSum", "BM_BareDatasetFilterAndSum", "3x"},
         {"BM_GridGroupAndFooterSum", "BM_BareDatasetGroupAndSum", "2x"}});
}
