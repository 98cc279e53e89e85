// Posting new rows through the suite dataset (counter id, user and date
// stamps, normalisation, the dataset's own INSERT) against plain
// parameterised INSERTs of the same rows, both inside one transaction on the
// same embedded database, in the same run.
#include "BenchmarkProgram.h"
#include "core/data/DDSet.h"
#include "core/data/SDM.h"
#include "core/state/ProgramGlobals.h"
#include "platform/db/dataset/Field.h"
#include "support/DataModuleFolder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const int RowCount = bench::size(10000, 200);
constexpr int UserId = 7;

struct Fixture : testsupport::DataModuleFolder
{
    Fixture()
    {
        TKorvanaDB& connection = *FSDM->DB;
        // With these handlers cleared, StartTrans and CommitTrans in the timed loops call none of
        // them, and both benchmarks time the bare transaction.
        connection.OnBeginTransComplete = nullptr;
        connection.OnCommitTransComplete = nullptr;
        connection.OnRollbackTransComplete = nullptr;
        connection.execute(
            QStringLiteral("CREATE TABLE SAYACLAR (TABLENAME NVARCHAR(50) PRIMARY KEY, SIRANO INT)"));
        connection.execute(
            QStringLiteral("CREATE TABLE T (TID INT PRIMARY KEY, ADI NVARCHAR(30), ADET INT, FIYAT "
                           "FLOAT, ADD_USERID INT, ADD_DATE DATETIME, SUBEID INT)"));
        // The dataset stamps ADD_USERID from the connection, and the plain INSERT binds the same
        // constant, so both write the same user.
        connection.SeteUserID(UserId);
    }

    // Clears the rows together with the counters. The plain inserts use the ids 1 to RowCount in
    // every iteration, so rows left in T would collide on the primary key.
    void empty()
    {
        FSDM->DB->execute(QStringLiteral("DELETE FROM T"));
        FSDM->DB->execute(QStringLiteral("DELETE FROM SAYACLAR"));
    }
};

Fixture& fixture()
{
    return bench::sharedFixture<Fixture>();
}

// The Turkish letters make the text conversion handle characters beyond ASCII.
QString nameOf(int i)
{
    return QStringLiteral("Misafir Ğüşiöç %1").arg(i);
}

void BM_PlainParameterisedInserts(benchmark::State& state)
{
    Fixture& f = fixture();
    TKorvanaDB& connection = *FSDM->DB;
    for (auto _ : state) {
        state.PauseTiming();
        f.empty();
        state.ResumeTiming();
        connection.StartTrans();
        // Builds the values the dataset would fill in by itself. For i = 9 the row has TID 10,
        // ADET 2 (9 % 7), FIYAT 0, the user and the current time, and a null SUBEID.
        for (int i = 0; i < RowCount; ++i)
            connection.execute(
                QStringLiteral("INSERT INTO T (TID,ADI,ADET,FIYAT,ADD_USERID,ADD_DATE,SUBEID) "
                               "VALUES (?,?,?,?,?,?,?)"),
                {i + 1, nameOf(i), i % 7, 0.0, UserId, QDateTime::currentDateTime(), QVariant()});
        connection.CommitTrans();
    }
    state.SetItemsProcessed(state.iterations() * RowCount);
}
BENCHMARK(BM_PlainParameterisedInserts)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(3));

void BM_DDSetPostedRows(benchmark::State& state)
{
    Fixture& f = fixture();
    TKorvanaDB& connection = *FSDM->DB;
    for (auto _ : state) {
        state.PauseTiming();
        f.empty();
        // The 1=0 filter opens the dataset with its fields but no rows, so later recordCount()
        // counts just the appended ones. A new dataset is made for each iteration, with the timer
        // stopped.
        TDDSet rows(QStringLiteral("tT"));
        rows.eTableName = QStringLiteral("T");
        rows.eFilter = QStringLiteral("1=0");
        rows.open();
        state.ResumeTiming();
        connection.StartTrans();
        for (int i = 0; i < RowCount; ++i) {
            rows.append(); // TID from the counter
            rows.fieldByName(QStringLiteral("ADI")).setAsString(nameOf(i));
            rows.fieldByName(QStringLiteral("ADET")).setAsInteger(i % 7);
            rows.post(); // stamps ADD_USERID and ADD_DATE, FIYAT null -> 0
        }
        connection.CommitTrans();
        state.PauseTiming();
        // Checked after the commit and outside the timing: a post that lost a row would otherwise
        // look like a fast one.
        if (rows.recordCount() != RowCount) state.SkipWithError("rows missing");
        rows.close();
        state.ResumeTiming();
    }
    // Reports rows per second, comparable with the plain inserts, which count the same RowCount
    // per iteration.
    state.SetItemsProcessed(state.iterations() * RowCount);
}
BENCHMARK(BM_DDSetPostedRows)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(3));

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The goal lets a posted row cost at most one and a half times a plain INSERT.
    return bench::runBenchmarksWithRatios(argc, argv,
                                          {{"BM_DDSetPostedRows", "BM_PlainParameterisedInserts", "1.5x"}});
}
