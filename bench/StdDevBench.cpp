// A list form opened through the form router over a 100,000-row table (the
// list cut to its standard 1000 rows) until its first paint, against a bare
// base window holding one grid view over the same dataset opened with the
// same SELECT, in the same run.
#include "BenchmarkProgram.h"
#include "core/DataModuleCreate.h"
#include "core/data/DDSet.h"
#include "core/data/SDM.h"
#include "core/desktop/FormRouter.h"
#include "core/schema/DMSetupTablo.h"
#include "core/schema/FrameworkTables.h"
#include "core/settings/ConfigCache.h"
#include "core/state/ProgramGlobals.h"
#include "core/windows/FormClasses.h"
#include "forms/base/FormFactory.h"
#include "forms/list/StdDev.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/grid/view/GridTableView.h"
#include "support/DataModuleFolder.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Both timed loops run on one shared fixture: a database with the filled table, a shown main
// window and a registered form class. Each round builds a window, opens a list limited by
// StdRecordCount, paints it and checks for exactly 1000 rows, then takes the window down with the
// timer paused. The runner gets both benchmark names and their ratio from main. RowCount has to
// stay at 1000 or more, as both sizes given here do, or the row checks report an error.
const int RowCount = bench::size(100000, 1500);

class TFBenchList : public TFStdDev
{
public:
    explicit TFBenchList(QWidget* owner = nullptr) : TFStdDev(owner)
    {
        setObjectName(QStringLiteral("FBenchList"));
        setWindowTitle(QStringLiteral("Misafirler"));
        tDBG->eTableName = QStringLiteral("MISAFIR");
    }
};

struct Fixture : testsupport::DataModuleFolder
{
    std::unique_ptr<QWidget> mainWindow;

    Fixture()
    {
        TKorvanaDB& connection = *FSDM->DB;
        CreateTableIfMissing(*FindFrameworkTable(TFrameworkTableSet::Std, QStringLiteral("FORMLAR")),
                             FSDM->DB);
        connection.execute(QStringLiteral(
            "CREATE TABLE MISAFIR (MISAFIRID INT PRIMARY KEY, ADI NVARCHAR(30), SOYADI NVARCHAR(30), ODANO "
            "NVARCHAR(10), TUTAR FLOAT)"));
        // One transaction spans the whole fill, so the rows are not committed one by one.
        connection.StartTrans();
        // ODANO repeats every 400 rows: row 1 gets 101 and TUTAR 1.5, row 399 gets 499, row 400
        // gets 100 again.
        for (int i = 1; i <= RowCount; ++i)
            connection.execute(QStringLiteral("INSERT INTO MISAFIR VALUES (?,?,?,?,?)"),
                               {i, QStringLiteral("Ad %1").arg(i), QStringLiteral("Soyad %1").arg(i),
                                QString::number(100 + i % 400), i * 1.5});
        connection.CommitTrans();
        // The bare loop copies this global into eTop, and both loops compare their row count with
        // the literal 1000, so the three values change together.
        StdRecordCount = QStringLiteral("1000");
        MDIMode = true;
        CacheConfigValue(QStringLiteral("Sistem"),
                         QStringLiteral("Standart Ekran Boyutu %70 den kucukse buyut"), QStringLiteral("0"));
        mainWindow = std::make_unique<QWidget>();
        mainWindow->resize(1000, 700);
        mainWindow->show();
        SetApplicationMainForm(mainWindow.get());
        // OpenForm finds the class by this text, so it must match the name used in
        // BM_ListFormThroughTheRouter.
        RegisterWindowClass<TFBenchList>(QStringLiteral("TFBenchList"));
    }
};

Fixture& fixture()
{
    return bench::sharedFixture<Fixture>();
}

void paint(QWidget* Form)
{
    // repaint() draws at once instead of queueing an update; events still pending after show() are
    // then handled inside the timed part.
    Form->repaint();
    QCoreApplication::processEvents();
}

void BM_BareFormOverTheSameSelect(benchmark::State& state)
{
    // Called for its side effects before the loop, which keeps the table fill out of the measured
    // time.
    fixture();
    for (auto _ : state) {
        auto* form = CreateForm<TFormML>();
        form->resize(800, 550);
        TDDSet list(QStringLiteral("tList"));
        db::DataSource source(&list);
        auto* view = new grid::GridTableView(form);
        (new QVBoxLayout(form))->addWidget(view);
        view->setGridMode(true);
        view->setDataSource(&source);
        list.eTableName = QStringLiteral("MISAFIR");
        list.eTop = StdRecordCount;
        list.open();
        view->createColumnsForFields();
        form->show();
        paint(form);
        if (list.recordCount() != 1000) state.SkipWithError("rows missing");
        state.PauseTiming();
        DestroyForm(form);
        // No event loop runs here, so posted deletions are delivered by hand. At this point list
        // and source are still alive, so the view goes before the dataset it shows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BareFormOverTheSameSelect)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(10));

void BM_ListFormThroughTheRouter(benchmark::State& state)
{
    fixture();
    for (auto _ : state) {
        QWidget* form = nullptr;
        OpenForm(QStringLiteral("TFBenchList"), form);
        paint(form);
        // The cast relies on the fixture having registered TFBenchList under the name opened
        // above.
        if (static_cast<TFBenchList*>(form)->tDBG->recordCount() != 1000) state.SkipWithError("rows missing");
        state.PauseTiming();
        DestroyForm(form);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ListFormThroughTheRouter)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(10));

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::runBenchmarksWithRatios(
        argc, argv, {{"BM_ListFormThroughTheRouter", "BM_BareFormOverTheSameSelect", "2x"}});
}
