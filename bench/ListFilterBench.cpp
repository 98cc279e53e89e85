// A value typed into the filter row of an open list form over a 100,000-row
// table, until the list is reopened on the server and its grid painted, against a
// bare dataset opening the same SELECT, in the same run.
#include "BenchmarkProgram.h"
#include "core/DataModuleCreate.h"
#include "core/data/DDSet.h"
#include "core/desktop/FormRouter.h"
#include "core/schema/DMSetupTablo.h"
#include "core/schema/FrameworkTables.h"
#include "core/settings/ConfigCache.h"
#include "core/state/ProgramGlobals.h"
#include "core/windows/FormClasses.h"
#include "forms/base/FormFactory.h"
#include "forms/list/StdDev.h"
#include "platform/grid/view/GridTableView.h"
#include "support/DataModuleFolder.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// 1400 is just enough for both prefixes in the short run: "Ad 13" matches 13, 130 to 139 and 1300
// to 1399, which makes 1 + 10 + 100 = 111. The full run adds 13000 to 13999 for 1111. From 120,000
// rows on, six-digit numbers would match as well and MatchingRows would no longer hold.
const int RowCount = bench::size(100000, 1400);
// Each prefix matches 1111 names ("Ad 12", "Ad 120" ... "Ad 12999"), 111 of the smoke run's.
const QString prefixes[] = {QStringLiteral("Ad 12"), QStringLiteral("Ad 13")};
const int MatchingRows = bench::size(1111, 111);

// A minimal list form over MISAFIR. The table name is set in the constructor, so it is known
// before the form opens its list.
class TFFilterBenchList : public TFStdDev
{
public:
    explicit TFFilterBenchList(QWidget* owner = nullptr) : TFStdDev(owner)
    {
        setObjectName(QStringLiteral("FFilterBenchList"));
        setWindowTitle(QStringLiteral("Misafirler"));
        tDBG->eTableName = QStringLiteral("MISAFIR");
    }
};

struct Fixture : testsupport::DataModuleFolder
{
    // The fixture owns the main window, while form is a plain pointer to the window that
    // OpenForm() returned and is not deleted here.
    std::unique_ptr<QWidget> mainWindow;
    TFFilterBenchList* form = nullptr;

    Fixture()
    {
        TKorvanaDB& connection = *FSDM->DB;
        CreateTableIfMissing(*FindFrameworkTable(TFrameworkTableSet::Std, QStringLiteral("FORMLAR")),
                             FSDM->DB);
        connection.execute(
            QStringLiteral("CREATE TABLE MISAFIR (MISAFIRID INT PRIMARY KEY, ADI NVARCHAR(30), "
                           "SOYADI NVARCHAR(30), ODANO NVARCHAR(10), TUTAR FLOAT)"));
        connection.StartTrans();
        // Row 1 becomes "Ad 1", "Soyad 1", room "101" and 1.5. The number makes each name unique,
        // and the single transaction spares a commit per row.
        for (int i = 1; i <= RowCount; ++i)
            connection.execute(QStringLiteral("INSERT INTO MISAFIR VALUES (?,?,?,?,?)"),
                               {i, QStringLiteral("Ad %1").arg(i), QStringLiteral("Soyad %1").arg(i),
                                QString::number(100 + i % 400), i * 1.5});
        connection.CommitTrans();
        StdRecordCount = QStringLiteral("1000");
        MDIMode = true;
        CacheConfigValue(QStringLiteral("Sistem"),
                         QStringLiteral("Standart Ekran Boyutu %70 den kucukse buyut"), QStringLiteral("0"));
        mainWindow = std::make_unique<QWidget>();
        mainWindow->resize(1000, 700);
        mainWindow->show();
        // The main window is set and the class registered before OpenForm() is called, since the
        // form is asked for by its class name only.
        SetApplicationMainForm(mainWindow.get());
        RegisterWindowClass<TFFilterBenchList>(QStringLiteral("TFFilterBenchList"));
        QWidget* opened = nullptr;
        OpenForm(QStringLiteral("TFFilterBenchList"), opened);
        // The cast is unchecked and relies on the name being registered for exactly this class
        // just above.
        form = static_cast<TFFilterBenchList*>(opened);
    }
};

Fixture& fixture()
{
    return bench::sharedFixture<Fixture>();
}

void BM_BareDatasetOpeningTheFilteredSelect(benchmark::State& state)
{
    fixture();
    int i = 0;
    for (auto _ : state) {
        // A new dataset per iteration, so each pass opens the SELECT from scratch and nothing is
        // kept from the one before.
        TDDSet list(QStringLiteral("tList"));
        list.eTableName = QStringLiteral("MISAFIR");
        // The condition alternates between ADI LIKE 'Ad 12%' and ADI LIKE 'Ad 13%', in the same
        // order as the texts typed in the window's benchmark.
        list.eFilterUser = QStringLiteral(" (ADI  LIKE '") + prefixes[i++ % 2] + QStringLiteral("%')");
        list.open();
        // Both prefixes match equally many rows, so one constant serves for either of them.
        if (list.recordCount() != MatchingRows) state.SkipWithError("rows missing");
    }
}
BENCHMARK(BM_BareDatasetOpeningTheFilteredSelect)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(20));

void BM_TypingIntoTheFilterRow(benchmark::State& state)
{
    TFFilterBenchList* form = fixture().form;
    grid::GridColumn* names = form->DBG->columns().byFieldName(QStringLiteral("ADI"));
    int i = 0;
    for (auto _ : state) {
        // Alternating the prefixes makes the text differ from the one already in the filter row,
        // so each iteration really asks for another list.
        form->DBG->setFilterRowText(names, prefixes[i++ % 2]);
        form->DBG->repaint();
        // Handles events that the typing and the repaint have posted, so that their work falls
        // into the measured time and is done before the rows are counted.
        QCoreApplication::processEvents();
        if (form->tDBG->recordCount() != MatchingRows) state.SkipWithError("rows missing");
    }
}
BENCHMARK(BM_TypingIntoTheFilterRow)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(20));

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::runBenchmarksWithRatios(
        argc, argv, {{"BM_TypingIntoTheFilterRow", "BM_BareDatasetOpeningTheFilteredSelect", "1.5x"}});
}
