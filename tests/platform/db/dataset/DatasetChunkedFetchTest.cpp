/*
 * Checks a dataset that returns from opening after its first chunk of rows and fetches the rest
 * from the event loop. The fixture fills a large SQLite table and records each progress and
 * completion event in lists the tests compare. A fetch can run to its end, be stopped, be finished
 * at once or be closed, and these differ in what is kept and reported. A final test covers a
 * backend that delivers the whole result at once, which is then handed out in chunks.
 */
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/backends/RecordingBackend.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/sql/SqlDialect.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using db::FetchEnd;

// Large enough for a fetch to take several rounds of doubling chunks. The counts expected below
// are worked out from it, so changing it means recalculating them.
constexpr int Rows = 300000;

// A table of 300,000 numbered guests and a dataset that records its fetch events.
class DatasetChunkedFetchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(folder.path()).mkpath("DB");
        connection.setConnectionString(db::ConnectionString::jetFile(folder.filePath("DB/K.db")));
        connection.execute("CREATE TABLE G (ID INTEGER PRIMARY KEY, ADI NVARCHAR(20))");
        connection.execute(
            QStringLiteral("INSERT INTO G WITH RECURSIVE C(I) AS (SELECT 1 UNION ALL SELECT I + 1 "
                           "FROM C WHERE I < %1) SELECT I, 'Misafir ' || I FROM C")
                .arg(Rows));
        dataset.setConnection(&connection);
        dataset.setSql("SELECT ID, ADI FROM G ORDER BY ID");
        // Set before any open, since the first chunk is reported while openInChunks is still
        // running.
        dataset.events.fetchProgress = [this](db::Dataset& d, int fetched) {
            progress.push_back(fetched);
            // Runs after the count is recorded, so a report in which a test stops or closes the
            // fetch is still in the list.
            if (onProgress) onProgress(d, fetched);
        };
        dataset.events.fetchComplete = [this](db::Dataset&, FetchEnd end) {
            ends.push_back(end);
            loop.quit();
        };
    }

    // Lets the event loop fetch until the fetch ends.
    void waitForTheEnd()
    {
        // A time limit of two minutes: a fetch that never ends leaves the list empty and fails the
        // check below instead of hanging the run.
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        // The end may already have been reported. Its quit() then had no running loop to stop, and
        // entering the loop now would wait for the time limit.
        if (ends.empty()) loop.exec();
        ASSERT_EQ(ends.size(), 1u);
    }

    // Every record holds the guest of its position: the first recordCount() rows in order.
    void expectTheFirstRowsInOrder()
    {
        // Rows count from 0 and IDs from 1, so row 0 must hold 1. The first mismatch ends the
        // check, or one shifted chunk would report thousands of failures.
        for (int row = 0; row < dataset.recordCount(); ++row)
            if (dataset.value(row, 0).toInt() != row + 1) {
                ADD_FAILURE() << "row " << row << " holds " << dataset.value(row, 0).toInt();
                return;
            }
        dataset.last();
        EXPECT_EQ(dataset.fieldByName("ADI").asString(), QString("Misafir %1").arg(dataset.recordCount()));
    }

    bool progressRises() const
    {
        // With less_equal, equal neighbours count as out of order, so the totals must rise
        // strictly: 1000, 2000 passes and 1000, 1000 does not. A chunk that brought no rows would
        // show up here.
        return std::is_sorted(progress.begin(), progress.end(), std::less_equal<>());
    }

    testsupport::TempFolder folder;
    db::Connection connection{"DB"};
    db::Dataset dataset{"qG"};
    QEventLoop loop;
    std::vector<int> progress;
    std::vector<FetchEnd> ends;
    // Optional extra step for a single test; empty means events are just recorded.
    std::function<void(db::Dataset&, int)> onProgress;
};

TEST_F(DatasetChunkedFetchTest, TheFirstChunkComesBeforeTheOpenReturnsAndTheRestFromTheEventLoop)
{
    dataset.openInChunks(20000);
    EXPECT_TRUE(dataset.isActive());
    EXPECT_TRUE(dataset.isFetching());
    EXPECT_EQ(dataset.recordCount(), 20000);
    EXPECT_EQ(progress, std::vector<int>{20000});
    EXPECT_EQ(dataset.fieldByName("ID").asInteger(), 1);
    int seenWhileFetching = 0;
    // Set after the open, so it misses the first 20,000 rows and sees just the chunks from the
    // event loop.
    onProgress = [&](db::Dataset& d, int fetched) {
        EXPECT_EQ(d.recordCount(), fetched); // rows that came are browsable at once
        EXPECT_EQ(d.value(fetched - 1, 0).toInt(), fetched);
        if (d.isFetching()) ++seenWhileFetching;
    };
    waitForTheEnd();
    EXPECT_EQ(ends.front(), FetchEnd::Finished);
    EXPECT_FALSE(dataset.isFetching());
    EXPECT_EQ(dataset.recordCount(), Rows);
    // The dataset still counts as fetching during the last progress report, so that one is
    // included.
    EXPECT_EQ(seenWhileFetching, 4); // 40,000, 80,000, 160,000 and the last 140,000
    EXPECT_TRUE(progressRises());
    EXPECT_EQ(progress.back(), Rows);
    expectTheFirstRowsInOrder();
}

TEST_F(DatasetChunkedFetchTest, AStopHalfWayKeepsTheRowsThatCameAndASecondOpenStartsFresh)
{
    // Starting at 7000 the totals double: 14,000, 28,000, 56,000, 112,000, 224,000. The last is
    // the first to reach 150,000, so the stop comes there, from inside the progress report.
    onProgress = [](db::Dataset& d, int fetched) {
        if (fetched >= Rows / 2) d.stopFetch();
    };
    dataset.openInChunks(7000);
    waitForTheEnd();
    EXPECT_EQ(ends.front(), FetchEnd::Stopped);
    EXPECT_FALSE(dataset.isFetching());
    EXPECT_GT(dataset.recordCount(), 0);
    EXPECT_LT(dataset.recordCount(), Rows);
    EXPECT_EQ(dataset.recordCount(), progress.back());
    EXPECT_TRUE(progressRises());
    expectTheFirstRowsInOrder();
    const int kept = dataset.recordCount();
    QCoreApplication::processEvents(); // nothing more arrives after the stop
    EXPECT_EQ(dataset.recordCount(), kept);
    dataset.stopFetch(); // stopping again reports nothing
    EXPECT_EQ(ends.size(), 1u);

    dataset.close();
    // The lists must be emptied because waitForTheEnd expects exactly one end, and the handler
    // removed because it would stop the second fetch halfway too.
    progress.clear();
    ends.clear();
    onProgress = nullptr;
    dataset.openInChunks(50000);
    EXPECT_EQ(dataset.recordCount(), 50000);
    EXPECT_EQ(progress, std::vector<int>{50000});
    waitForTheEnd();
    EXPECT_EQ(ends.front(), FetchEnd::Finished);
    EXPECT_EQ(dataset.recordCount(), Rows);
    expectTheFirstRowsInOrder();
}

TEST_F(DatasetChunkedFetchTest, FinishingTheFetchReadsTheRestAtOnce)
{
    dataset.openInChunks(1000);
    ASSERT_TRUE(dataset.isFetching());
    // Reads the remaining rows within the call. No event loop runs in this test, so the completion
    // must have been reported before it returns.
    dataset.finishFetch();
    EXPECT_FALSE(dataset.isFetching());
    EXPECT_EQ(dataset.recordCount(), Rows);
    EXPECT_EQ(ends, std::vector<FetchEnd>{FetchEnd::Finished});
    EXPECT_EQ(progress.back(), Rows);
    EXPECT_TRUE(progressRises());
    dataset.finishFetch(); // nothing more to read
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(DatasetChunkedFetchTest, ClosingMidFetchEndsItWithoutAnotherCallback)
{
    dataset.openInChunks(1000);
    ASSERT_TRUE(dataset.isFetching());
    // A few rounds of the event loop move the fetch on without finishing it; the checks on both
    // sides make sure the close really falls in the middle.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    ASSERT_TRUE(dataset.isFetching());
    const std::size_t reports = progress.size();
    EXPECT_GT(reports, 1u);
    dataset.close();
    EXPECT_FALSE(dataset.isFetching());
    // Gives a fetch step that was still queued at the close time to run, so a late callback would
    // be caught.
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(progress.size(), reports);
    // Closing reports no end at all, unlike stopping or finishing.
    EXPECT_TRUE(ends.empty());
    // The statement is freed: the table can be changed and dropped.
    connection.execute("DROP TABLE G");
}

TEST_F(DatasetChunkedFetchTest, ClosingInAProgressHandlerEndsTheFetch)
{
    onProgress = [](db::Dataset& d, int fetched) {
        // The dataset is closed while it is still delivering its own event, and must not touch the
        // fetch afterwards. The totals 1000 and 2000 pass; 4000 is the first above 3000.
        if (fetched > 3000) d.close();
    };
    dataset.openInChunks(1000);
    // waitForTheEnd would not do here: after a close no completion event arrives to leave the
    // loop.
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_FALSE(dataset.isActive());
    EXPECT_EQ(progress, (std::vector<int>{1000, 2000, 4000})); // each chunk as large as the rows before it
    EXPECT_TRUE(ends.empty());
}

TEST_F(DatasetChunkedFetchTest, ASmallResultEndsWithinTheOpenAndAFilterSeesEveryChunk)
{
    dataset.setSql("SELECT ID, ADI FROM G WHERE ID <= 25 ORDER BY ID");
    // 25 rows do not fill a chunk of 100, so the result is known to be complete before the open
    // returns.
    dataset.openInChunks(100);
    EXPECT_FALSE(dataset.isFetching());
    EXPECT_EQ(progress, std::vector<int>{25});
    ASSERT_EQ(ends, std::vector<FetchEnd>{FetchEnd::Finished});
    dataset.close();

    ends.clear();
    dataset.setSql("SELECT ID, ADI FROM G WHERE ID <= 2500 ORDER BY ID");
    dataset.setFilterText("ID > 1990");
    dataset.setFiltered(true);
    dataset.openInChunks(1000);
    // The first chunk holds IDs 1 to 1000, all hidden by the filter. The fetch must still carry
    // on, although the dataset looks empty.
    EXPECT_EQ(dataset.recordCount(), 0); // the first chunk holds no visible row
    waitForTheEnd();
    // IDs 1991 to 2500 pass the filter: 2500 - 1990 = 510.
    EXPECT_EQ(dataset.recordCount(), 510);
    EXPECT_EQ(dataset.fieldByName("ID").asInteger(), 1991); // the cursor is on the first that came
    dataset.setFiltered(false);
    // Rows the filter hid were fetched and kept, so they appear without another query.
    EXPECT_EQ(dataset.recordCount(), 2500);
}

// An engine that cannot step (SQL Server here) runs the statement once and
// hands its rows out in the same chunks.
TEST(RecordingChunkedFetchTest, AnEngineWithoutCursorsRunsTheStatementOnceAndHandsOutChunks)
{
    db::Connection connection("DB");
    auto recording = std::make_unique<db::RecordingBackend>(db::SqlDialect::sqlServer());
    // Kept for the check of the statements; the connection owns the backend after the move below.
    auto* backend = recording.get();
    std::vector<QVariantList> rows;
    for (int i = 1; i <= 25; ++i)
        rows.push_back({i, QStringLiteral("Oda %1").arg(i)});
    backend->answer("FROM ODA", db::ResultSet::fromValues({"ID", "ADI"}, rows));
    connection.setBackend(std::move(recording));
    db::Dataset q("q");
    q.setConnection(&connection);
    q.setSql("SELECT ID, ADI FROM ODA WITH(NOLOCK)");
    std::vector<int> progress;
    q.events.fetchProgress = [&](db::Dataset&, int fetched) { progress.push_back(fetched); };
    q.openInChunks(10);
    EXPECT_EQ(q.recordCount(), 10);
    q.finishFetch();
    // The first 10 rows, then as many again, then the 5 that are left.
    EXPECT_EQ(progress, (std::vector<int>{10, 20, 25}));
    EXPECT_EQ(q.value(24, 1).toString(), "Oda 25");
    // A single statement in the record: later chunks come from the result already held, not from
    // asking the server again.
    EXPECT_EQ(backend->statements(), QStringList{"SELECT ID, ADI FROM ODA WITH(NOLOCK)"});
}

} // namespace
