// A keystroke in the older list form's search box over a list of 2,000 rows
// (the limit of the selection mode): the search locates the first name that
// begins with the typed text. Against a bare loop over the same buffered rows
// comparing the same texts (case-insensitive, by prefix), in the same run.
#include "BenchmarkProgram.h"
#include "core/data/DDSet.h"
#include "core/data/SDM.h"
#include "core/state/ProgramGlobals.h"
#include "forms/ado/StdADO.h"
#include "forms/base/FormFactory.h"
#include "platform/text/TurkishText.h"
#include "support/DataModuleFolder.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <benchmark/benchmark.h>

namespace {

constexpr int RowCount = 2000;
// Two texts typed in turn, so that every keystroke changes the box; both
// are found near the end of the list.
const QString Typed[] = {QStringLiteral("ad 1999"), QStringLiteral("ad 1998")};

class TFBenchAdo : public TFStdAdo
{
public:
    explicit TFBenchAdo(QWidget* owner = nullptr) : TFStdAdo(owner)
    {
        setObjectName(QStringLiteral("FBenchAdo"));
        setWindowTitle(QStringLiteral("Misafirler"));
        tDBG->eTableName = QStringLiteral("MISAFIR");
        tDBG->eOrder = QStringLiteral("MISAFIRID");
    }
};

struct Fixture : testsupport::DataModuleFolder
{
    TFBenchAdo* form = nullptr;

    Fixture()
    {
        TKorvanaDB& connection = *FSDM->DB;
        connection.execute(QStringLiteral(
            "CREATE TABLE MISAFIR (MISAFIRID INT PRIMARY KEY, ADI NVARCHAR(30), ODANO NVARCHAR(10))"));
        connection.StartTrans();
        for (int i = 1; i <= RowCount; ++i)
            connection.execute(QStringLiteral("INSERT INTO MISAFIR VALUES (?,?,?)"),
                               {i, QStringLiteral("Ad %1").arg(i), QString::number(100 + i % 400)});
        connection.CommitTrans();
        StdRecordCount = QString::number(RowCount);
        form = CreateForm<TFBenchAdo>();
        form->SecModu = true;
        form->show();
        form->LBul->setText(QStringLiteral("ADI"));
    }
};

Fixture& fixture()
{
    return bench::sharedFixture<Fixture>();
}

void BM_BareLoopOverTheSameTexts(benchmark::State& state)
{
    db::Dataset& list = *fixture().form->tDBG;
    const int column = list.fieldByName(QStringLiteral("ADI")).index();
    int keystroke = 0;
    for (auto _ : state) {
        const QString wanted = text::turkishUpper(Typed[keystroke++ % 2]);
        int found = -1;
        for (int row = 0; row < list.recordCount() && found < 0; ++row)
            if (text::turkishUpper(list.value(row, column).toString()).startsWith(wanted)) found = row;
        if (found < RowCount - 3) state.SkipWithError("not found near the end");
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_BareLoopOverTheSameTexts)->Unit(benchmark::kMicrosecond);

void BM_SearchBoxKeystroke(benchmark::State& state)
{
    TFBenchAdo& form = *fixture().form;
    if (form.tDBG->recordCount() != RowCount) state.SkipWithError("rows missing");
    int keystroke = 0;
    for (auto _ : state) {
        form.EAra->setText(Typed[keystroke++ % 2]);
        if (form.tDBG->recNo() < RowCount - 2) state.SkipWithError("not found near the end");
    }
}
BENCHMARK(BM_SearchBoxKeystroke)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::runBenchmarksWithRatios(argc, argv,
                                          {{"BM_SearchBoxKeystroke", "BM_BareLoopOverTheSameTexts", "2x"}});
}
