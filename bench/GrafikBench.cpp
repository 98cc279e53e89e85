// The chart window drawing a bar chart over 10,000 dated rows (the field's
// dates read, sorted and formatted, then rendered), against filling the same
// picture (values, category texts, value labels) into a bare QChart of the
// same size, in the same run.
#include "BenchmarkProgram.h"
#include "core/data/SDM.h"
#include "core/settings/ConfigCache.h"
#include "forms/base/FormFactory.h"
#include "forms/chart/Grafik.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "support/DataModuleFolder.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <QValueAxis>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The second argument is the size of the short run. Both sizes must stay free of the factor 7919,
// because the shuffle of the dates in the fixture depends on it.
const int RowCount = bench::size(10000, 200);
const QSize ChartSize(1200, 800);

struct Fixture : testsupport::DataModuleFolder
{
    TFGrafik* window = nullptr;

    Fixture()
    {
        TKorvanaDB& connection = *FSDM->DB;
        connection.execute(QStringLiteral("CREATE TABLE SATIS (TARIH DATE, TUTAR FLOAT)"));
        connection.StartTrans();
        const QDate start(2000, 1, 1);
        // Since 7919 is prime and does not divide RowCount, i * 7919 % RowCount hits each day
        // offset exactly once but out of order. With 10,000 rows, i = 1 gives day 7919 and i = 2
        // gives 15838 % 10000 = 5838. So the dates are unsorted and free of duplicates, which lets
        // the window's benchmark expect one bar per row. The amounts run from 10 to 106.
        for (int i = 0; i < RowCount; ++i)
            connection.execute(QStringLiteral("INSERT INTO SATIS VALUES (?,?)"),
                               {start.addDays((i * 7919) % RowCount).toString(Qt::ISODate), 10.0 + i % 97});
        connection.CommitTrans();
        FSDM->q->setConnection(FSDM->DB);
        FSDM->q->setSql(QStringLiteral("SELECT TARIH,TUTAR FROM SATIS"));
        FSDM->q->open();
        // The open dataset is attached before the window is created, so the data is already there
        // when the form is built and shown.
        FSDM->dsGrafik->setDataset(FSDM->q.get());
        window = CreateForm<TFGrafik>();
        window->show();
        // The same size as the bare chart's view, so that both benchmarks paint equally many
        // pixels.
        window->GChart->setFixedSize(ChartSize);
    }
};

Fixture& fixture()
{
    return bench::sharedFixture<Fixture>();
}

void BM_BareChartSameSeries(benchmark::State& state)
{
    // Called for its side effect: the first call fills the table and opens FSDM->q, which the next
    // line reads.
    fixture();
    db::Dataset& data = *FSDM->q;
    // The category texts the window shows, ready-made.
    const QStringList labels = fixture().window->BottomAxis->categories();
    for (auto _ : state) {
        auto* chart = new QChart;
        auto* set = new QBarSet(QStringLiteral("Bar"));
        auto* series = new QBarSeries(chart);
        auto* axisX = new QBarCategoryAxis(chart);
        auto* axisY = new QValueAxis(chart);
        QList<qreal> values;
        for (int row = 0; row < data.recordCount(); ++row)
            values << data.value(row, 1).toDouble();
        set->append(values);
        series->setLabelsVisible(true);
        series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
        series->append(set);
        chart->addSeries(series);
        axisX->append(labels);
        chart->addAxis(axisX, Qt::AlignBottom);
        chart->addAxis(axisY, Qt::AlignLeft);
        // Qt attaches an axis only to a series that is already in the same chart, so addSeries and
        // addAxis have to come first.
        series->attachAxis(axisX);
        series->attachAxis(axisY);
        // The view takes ownership of the chart, and the chart owns its series and axes, so each
        // iteration frees the whole picture when the view goes out of scope.
        QChartView view(chart);
        view.resize(ChartSize);
        benchmark::DoNotOptimize(view.grab());
    }
}
BENCHMARK(BM_BareChartSameSeries)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(5));

void BM_ChartWindowBars(benchmark::State& state)
{
    TFGrafik* window = fixture().window;
    for (auto _ : state) {
        window->GrafikCiz();
        benchmark::DoNotOptimize(window->GChart->grab());
        // Guards the timing: a drawing that lost rows or merged dates would be faster and must not
        // count as a result.
        if (window->BarSet->count() != RowCount) state.SkipWithError("bars missing");
    }
}
BENCHMARK(BM_ChartWindowBars)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(5));

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before QApplication is constructed, because the platform plugin is chosen
    // there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::runBenchmarksWithRatios(argc, argv,
                                          {{"BM_ChartWindowBars", "BM_BareChartSameSeries", "2x"}});
}
