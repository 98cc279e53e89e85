// Deleting 1,000 selected rows of a list form through its grid (the delete
// question answered yes, one LOG row per deleted row), against the same
// DELETE and LOG INSERT statements run in a loop, in the same run.
#include "BenchmarkProgram.h"
#include "core/data/DDSet.h"
#include "core/data/SDM.h"
#include "core/schema/DMSetupTablo.h"
#include "core/schema/FrameworkTables.h"
#include "core/settings/ConfigCache.h"
#include "core/windows/FormClasses.h"
#include "forms/base/FormFactory.h"
#include "forms/list/StdDev.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/ui/UiServices.h"
#include "support/DataModuleFolder.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTime>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// fill(), both delete loops and the selection check share this count, so the two benchmarks remove
// the same number of rows.
const int RowCount = bench::size(1000, 50);

// Every question is answered yes; messages go to the services installed before.
class YesServices : public ui::UiServices
{
public:
    void message(ui::MessageKind kind, const QString& text, const QString& caption) override
    {
        m_previous.message(kind, text, caption);
    }
    ui::Answer ask(const QString&, bool, const QString&) override { return ui::Answer::Yes; }
    std::optional<QString> inputText(const QString&, const QString&, const QString&, bool) override
    {
        return std::nullopt;
    }
    std::optional<QString> chooseOpenFile(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    std::optional<QString> chooseSaveFile(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }

private:
    // Bound while this object is constructed, before Fixture's constructor body installs it with
    // setUiServices. Were it bound after that, message() would forward to itself without end.
    ui::UiServices& m_previous = ui::uiServices();
};

class TFBenchDelete : public TFStdDev
{
public:
    explicit TFBenchDelete(QWidget* owner = nullptr) : TFStdDev(owner)
    {
        setObjectName(QStringLiteral("FBenchDelete"));
        tDBG->eTableName = QStringLiteral("G");
        // The base constructor may already have made a grid named DBG; that one is then used as it
        // stands. Only a grid created here is given the data source and multiple selection.
        view = findChild<grid::GridTableView*>(QStringLiteral("DBG"));
        if (!view) {
            view = new grid::GridTableView(TSG);
            view->setObjectName(QStringLiteral("DBG"));
            view->setDataSource(new db::DataSource(tDBG.get(), this));
            view->setMultiSelect(true);
        }
    }
    grid::GridTableView* view;
};

// The DataModuleFolder base is constructed before the members and the body, which already uses
// FSDM->DB.
struct Fixture : testsupport::DataModuleFolder
{
    // setUiServices is given the address of this member, so it has to live as long as forms may
    // ask questions.
    YesServices yes;

    Fixture()
    {
        TKorvanaDB& connection = *FSDM->DB;
        // Both table names must exist in the Std set, as the result of FindFrameworkTable is
        // dereferenced directly. The statement loop itself inserts into LOG.
        for (const char* table : {"FORMLAR", "LOG"})
            CreateTableIfMissing(*FindFrameworkTable(TFrameworkTableSet::Std, QLatin1String(table)),
                                 FSDM->DB);
        connection.execute(
            QStringLiteral("CREATE TABLE G (GID INT PRIMARY KEY, ADI NVARCHAR(30), TUTAR FLOAT)"));
        // The same user code that the statement loop writes into the USER column of LOG.
        connection.eUserCode = QStringLiteral("BENCH");
        CacheConfigValue(QStringLiteral("Sistem"),
                         QStringLiteral("Standart Ekran Boyutu %70 den kucukse buyut"), QStringLiteral("0"));
        ui::setUiServices(&yes);
    }

    // Puts G back to rows 1 to RowCount; row 3, for instance, is (3, "Ad 3", 4.5). The DELETE
    // comes first because an earlier run may have left rows whose GID would break the primary key.
    // One transaction covers the whole refill. LOG is not emptied here, so it grows from one
    // iteration to the next.
    void fill()
    {
        TKorvanaDB& connection = *FSDM->DB;
        connection.StartTrans();
        connection.execute(QStringLiteral("DELETE FROM G"));
        for (int i = 1; i <= RowCount; ++i)
            connection.execute(QStringLiteral("INSERT INTO G VALUES (?,?,?)"),
                               {i, QStringLiteral("Ad %1").arg(i), i * 1.5});
        connection.CommitTrans();
    }
};

Fixture& fixture()
{
    return bench::sharedFixture<Fixture>();
}

// The baseline: two statements per row, with no transaction opened around them. The refill runs
// with the timer paused, so only the DELETE and LOG INSERT pairs count.
void BM_DeleteAndLogStatementsInALoop(benchmark::State& state)
{
    Fixture& f = fixture();
    TKorvanaDB& connection = *FSDM->DB;
    for (auto _ : state) {
        state.PauseTiming();
        f.fill();
        state.ResumeTiming();
        for (int i = 1; i <= RowCount; ++i) {
            connection.execute(QStringLiteral("DELETE FROM G WHERE GID=?"), {i});
            // One arg() call replaces both places marked %1, the next one %2, so row 2 logs GID 2,
            // ADI "Ad 2" and TUTAR 3, each line ended by a carriage return.
            connection.execute(QStringLiteral("INSERT INTO LOG (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,"
                                              "DEGISIKLIK,ICERIK1) VALUES (?,?,?,?,?,?,?,?)"),
                               {QDate::currentDate(), QTime::currentTime().toString(),
                                QStringLiteral("BENCH"), QStringLiteral("SIL"), QStringLiteral("G"),
                                QString::number(i), QString(),
                                QStringLiteral("GID         : %1\rADI         : Ad %1\rTUTAR       : %2\r")
                                    .arg(i)
                                    .arg(i * 1.5)});
        }
    }
}
BENCHMARK(BM_DeleteAndLogStatementsInALoop)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(5));

// Each iteration makes a fresh form, opens its list and selects every row with the timer paused;
// only ASilExecute is timed, including its question, which YesServices answers at once.
void BM_DeleteSelectedThroughTheGrid(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.fill();
        auto* form = CreateForm<TFBenchDelete>();
        TDDSet& list = *form->tDBG;
        list.open();
        for (list.first(); !list.eof(); list.next())
            form->view->selectBookmark(list.bookmark());
        // Read before the delete, while the selection still exists, and tested after it, so that a
        // partial selection is not taken for a fast delete.
        const bool selected = form->view->selectedCount() == RowCount;
        state.ResumeTiming();
        form->ASilExecute();
        state.PauseTiming();
        const bool deleted = list.recordCount() == 0;
        DestroyForm(form);
        // No event loop runs between iterations, so deferred deletions are carried out here;
        // otherwise destroyed forms could pile up and burden later iterations.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The timer must be running again when the iteration ends, because the library stops it
        // itself after the last one.
        state.ResumeTiming();
        if (!selected || !deleted) {
            // An incomplete selection is named first, since it also leaves rows behind.
            // SkipWithError does not leave the loop, hence the break.
            state.SkipWithError(selected ? "rows left" : "rows not selected");
            break;
        }
    }
}
BENCHMARK(BM_DeleteSelectedThroughTheGrid)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(5));

} // namespace

int main(int argc, char** argv)
{
    // Must be set before QApplication is constructed, which is when Qt chooses its platform
    // plugin. It replaces any value set by the caller.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::runBenchmarksWithRatios(
        argc, argv, {{"BM_DeleteSelectedThroughTheGrid", "BM_DeleteAndLogStatementsInALoop", "2x"}});
}
