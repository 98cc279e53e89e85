// Loading the report tree of 5,000 rows (250 categories of 19 reports, some
// hidden for the group) on SQLite, against opening the tree statement alone.
#include "BenchmarkProgram.h"
#include "platform/db/GuidText.h"
#include "platform/db/dataset/Dataset.h"
#include "reporting/tool/definition/Report.Designer.h"
#include "reporting/tool/ui/FrameTree.h"
#include "support/DataModuleFolder.h"

#include <QApplication>
#include <QTreeWidget>
#include <QUuid>
#include <benchmark/benchmark.h>

namespace {

// With its 19 reports a category makes 20 rows: 250 give 5,000, and the 10 of a smoke run give
// 200.
const int Categories = bench::size(250, 10);
constexpr int ReportsPerCategory = 19;

// Fills the setup database once for both benchmarks. The data module is declared before the tree,
// so it exists before the form is built and outlives it.
struct Fixture
{
    testsupport::DataModuleFolder module;
    TfrmTree tree;

    Fixture()
    {
        TKorvanaDB& setup = module.useSetupDatabase();
        TKrvReportDesigner::DBBakim(setup);
        setup.beginTransaction();
        // One running number over categories and reports: category 0 gets 0, its reports 1 to 19,
        // category 1 gets 20.
        int OrderNo = 0;
        for (int C = 0; C < Categories; ++C) {
            const QString Category = db::guidText(QUuid::createUuid());
            // A category has an empty MASTERGUID and type 0; its reports carry the category's GUID
            // there and type 1.
            insert(Category, QStringLiteral(""), QStringLiteral("Kategori %1").arg(C), 0, OrderNo++);
            for (int R = 0; R < ReportsPerCategory; ++R)
                insert(db::guidText(QUuid::createUuid()), Category,
                       QStringLiteral("Rapor %1.%2").arg(C).arg(R), 1, OrderNo++);
        }
        // Picks rows by number alone, so categories can be hit too. With ids running from 1 to
        // 5,000, the 51 multiples of 97 include 1261 and 3201, each the first row of a category.
        setup.execute(QStringLiteral("INSERT INTO RT_USERRIGHTS (USERCODE, RIGHTS, REPORTID) SELECT 'G1', 0, "
                                     "REPORTID FROM RT_REPORTS WHERE REPORTID % 97 = 0"));
        setup.commit();
    }
    void insert(const QString& Guid, const QString& Master, const QString& Title, int Type, int OrderNo)
    {
        FSDM->DBSetup->execute(QStringLiteral("INSERT INTO RT_REPORTS (GUID, MASTERGUID, TITLE, REPORTTYPE, "
                                              "ORDERNO, MODULEID) VALUES (?, ?, ?, ?, ?, 1)"),
                               {Guid, Master, Title, Type, OrderNo});
    }
};

Fixture& fixture()
{
    return bench::sharedFixture<Fixture>();
}

void BM_TreeLoad(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        f.tree.PrepareReports(FSDM->DB, nullptr, 1, QStringLiteral("DIVEROVIVI"), FSDM->DBSetup,
                              QStringLiteral("G1"));
        // The slack of 5 allows for categories hidden by those rights, while an empty or
        // half-loaded tree still fails.
        if (f.tree.TTree->topLevelItemCount() < Categories - 5) {
            state.SkipWithError("the tree was not loaded");
            break;
        }
    }
}

void BM_BareTreeQuery(benchmark::State& state)
{
    Fixture& f = fixture();
    // One untimed load, so that TAgac holds the statement the form really runs; its SQL is then
    // reused as it is.
    f.tree.PrepareReports(FSDM->DB, nullptr, 1, QStringLiteral("DIVEROVIVI"), FSDM->DBSetup,
                          QStringLiteral("G1"));
    const QString Sql = f.tree.TAgac->sql();
    for (auto _ : state) {
        // A new dataset per iteration, so its construction, parameter binding and open are all
        // counted, but no tree items are made.
        db::Dataset Q(QStringLiteral("qBare"));
        Q.setConnection(FSDM->DBSetup);
        Q.setSql(Sql);
        Q.setParameterValue(QStringLiteral("MODULEID"), 1);
        Q.open();
        benchmark::DoNotOptimize(Q.recordCount());
    }
}

BENCHMARK(BM_BareTreeQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeLoad)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must come before the QApplication, which picks its platform plugin when constructed.
    // Offscreen lets the form work without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::runBenchmarksWithRatios(argc, argv, {{"BM_TreeLoad", "BM_BareTreeQuery", "3x"}});
}
