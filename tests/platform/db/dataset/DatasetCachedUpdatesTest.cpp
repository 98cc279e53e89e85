/*
 * Checks that a dataset in batch mode keeps edits, inserts and deletes in memory until they are
 * applied together, cancelled or forgotten. The fixture loads three rows from a SQLite file; one
 * helper reads the database and another the dataset's own rows, so comparing them shows how far a
 * change has got. A shared routine makes one change of each sort, and the tests then apply, fail,
 * retry or cancel it. The last test uses a recording backend with the SQL Server dialect to check
 * the exact statements sent when one fails.
 */
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DbError.h"
#include "platform/db/backends/RecordingBackend.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/sql/SqlDialect.h"
#include "support/TempFolder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using db::UpdateStatus;

class DatasetCachedUpdatesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(folder.path()).mkpath("DB");
        connection.setConnectionString(db::ConnectionString::jetFile(folder.filePath("DB/K.db")));
        connection.execute("CREATE TABLE C (ID INTEGER PRIMARY KEY AUTOINCREMENT, KOD NVARCHAR(10) UNIQUE, "
                           "ADI NVARCHAR(30), ADET INT)");
        connection.execute(
            "INSERT INTO C (KOD, ADI, ADET) VALUES ('A','Ali',1), ('B','Buğra',2), ('C','Cem',3)");
        dataset.setConnection(&connection);
        dataset.setSql("SELECT ID, KOD, ADI, ADET FROM C ORDER BY ID");
        dataset.setLockType(db::LockType::BatchOptimistic);
        dataset.open();
    }

    // Reads the database itself, not the dataset. A null turns into empty text, so a row without
    // ADET ends in a colon.
    QStringList table()
    {
        QStringList out;
        for (const auto& row : connection.query("SELECT ID, KOD, ADI, ADET FROM C ORDER BY ID").rows)
            out.append(QVariantList(row)[0].toString() + ":" + QVariantList(row)[1].toString() + ":" +
                       QVariantList(row)[2].toString() + ":" + QVariantList(row)[3].toString());
        return out;
    }
    // Lists KOD and ADI as the dataset shows them: pending changes are included, deleted and
    // filtered rows are not.
    QStringList visible()
    {
        QStringList out;
        for (int row = 0; row < dataset.recordCount(); ++row)
            out.append(dataset.value(row, 1).toString() + ":" + dataset.value(row, 2).toString());
        return out;
    }

    // Edits A twice, inserts D, deletes B.
    void changeEverything()
    {
        dataset.first();
        // Two separately posted edits of one record must add up to one pending change whose old
        // value is still the one from the database.
        dataset.edit();
        dataset.fieldByName("ADI").setAsString("Ayşe");
        dataset.post();
        dataset.edit();
        dataset.fieldByName("ADET").setAsInteger(10);
        dataset.post();
        EXPECT_EQ(dataset.fieldByName("ADI").oldValue(), QVariant("Ali")) << "the database value";
        dataset.append();
        dataset.fieldByName("KOD").setAsString("D");
        // The apostrophe would break the statement if the value were pasted into SQL without care.
        dataset.fieldByName("ADI").setAsString("D'Artagnan");
        dataset.post();
        // Record numbers start at 1, so this is B.
        dataset.setRecNo(2);
        dataset.deleteRecord();
    }

    testsupport::TempFolder folder;
    db::Connection connection{"DB"};
    db::Dataset dataset{"qC"};
    const QStringList original = {"1:A:Ali:1", "2:B:Buğra:2", "3:C:Cem:3"};
};

TEST_F(DatasetCachedUpdatesTest, ChangesStayInTheBufferUntilAppliedInOneTransaction)
{
    // Both bookmarks are taken before the changes, since the cursor can no longer reach B once it
    // is deleted.
    const db::Bookmark a = dataset.bookmark();
    dataset.next();
    const db::Bookmark b = dataset.bookmark();
    dataset.first();
    changeEverything();
    EXPECT_EQ(table(), original);
    EXPECT_TRUE(dataset.hasCachedUpdates());
    EXPECT_EQ(dataset.updateStatusOf(a), UpdateStatus::Modified);
    EXPECT_EQ(dataset.updateStatusOf(b), UpdateStatus::Deleted);
    dataset.last();
    EXPECT_EQ(dataset.updateStatus(), UpdateStatus::Inserted);
    EXPECT_EQ(visible(), (QStringList{"A:Ayşe", "C:Cem", "D:D'Artagnan"}));

    dataset.applyUpdates();
    // D gets ID 4, the next after 3, and its unset ADET stays null.
    EXPECT_EQ(table(), (QStringList{"1:A:Ayşe:10", "3:C:Cem:3", "4:D:D'Artagnan:"}));
    EXPECT_FALSE(dataset.hasCachedUpdates());
    EXPECT_EQ(dataset.updateStatus(), UpdateStatus::Unmodified);
    EXPECT_EQ(dataset.fieldByName("ID").asInteger(), 4) << "identity read back";
    EXPECT_FALSE(connection.inTransaction());
}

TEST_F(DatasetCachedUpdatesTest, AFailingChangeRollsBackAllAndLeavesTheCacheToRetry)
{
    changeEverything();
    dataset.last();
    dataset.edit();
    // KOD C already belongs to row 3, which this batch does not touch, so no order of the changes
    // could make the insert pass.
    dataset.fieldByName("KOD").setAsString("C"); // violates UNIQUE
    dataset.post();
    EXPECT_THROW(dataset.applyUpdates(), db::DbError);
    // Whatever ran before the failing insert is rolled back with it.
    EXPECT_EQ(table(), original);
    EXPECT_FALSE(connection.inTransaction());
    EXPECT_TRUE(dataset.hasCachedUpdates());
    EXPECT_EQ(dataset.updateStatus(), UpdateStatus::Inserted);
    // A failed attempt must not leave an identity value in the record, which is still waiting to
    // be inserted.
    EXPECT_TRUE(dataset.fieldByName("ID").isNull());

    // Correcting the one field is enough; the other changes are still cached. The new ID is again
    // 4 because SQLite rolls its AUTOINCREMENT counter back with the transaction.
    dataset.edit();
    dataset.fieldByName("KOD").setAsString("D");
    dataset.post();
    dataset.applyUpdates();
    EXPECT_EQ(table(), (QStringList{"1:A:Ayşe:10", "3:C:Cem:3", "4:D:D'Artagnan:"}));
}

TEST_F(DatasetCachedUpdatesTest, CancelUpdatesRestoresAndCommitUpdatesForgets)
{
    changeEverything();
    dataset.cancelUpdates();
    EXPECT_EQ(visible(), (QStringList{"A:Ali", "B:Buğra", "C:Cem"}));
    EXPECT_FALSE(dataset.hasCachedUpdates());
    // With nothing pending, applying writes nothing.
    dataset.applyUpdates();
    EXPECT_EQ(table(), original);

    changeEverything();
    // Forgets that the records were changed without sending anything, so the dataset and the table
    // now differ.
    dataset.commitUpdates();
    EXPECT_FALSE(dataset.hasCachedUpdates());
    EXPECT_EQ(dataset.updateStatus(), UpdateStatus::Unmodified);
    EXPECT_EQ(table(), original);
    EXPECT_THROW(
        {
            dataset.edit();
            dataset.fieldByName("ADI").setAsString("x");
            dataset.post();
            dataset.setLockType(db::LockType::Optimistic);
        },
        db::DbError)
        << "pending changes keep the lock type";
}

TEST_F(DatasetCachedUpdatesTest, CancelUpdatesPutsEveryRecordBackInItsPlace)
{
    // The cursor is on A after opening, so the new record goes in front of it. It stays first
    // after applying although its ID is the highest: the dataset keeps its own order and does not
    // query again.
    dataset.insert();
    dataset.fieldByName("KOD").setAsString("0");
    dataset.fieldByName("ADI").setAsString("Sıfır");
    dataset.post();
    dataset.applyUpdates();
    const QStringList applied = {"0:Sıfır", "A:Ali", "B:Buğra", "C:Cem"};
    ASSERT_EQ(visible(), applied);

    dataset.last();
    dataset.edit();
    dataset.fieldByName("ADI").setAsString("x");
    dataset.post();
    // With four records in view, number 3 is B.
    dataset.setRecNo(3);
    dataset.deleteRecord();
    dataset.first();
    dataset.deleteRecord();
    dataset.insert();
    dataset.fieldByName("KOD").setAsString("N");
    dataset.post();
    // All three sorts of change are now mixed: 0 and B are gone, N stands in front and C is
    // edited. Cancelling must put the two deleted records back between the right neighbours, not
    // at the end.
    EXPECT_EQ(visible(), (QStringList{"N:", "A:Ali", "C:x"}));
    dataset.last();
    dataset.cancelUpdates();
    EXPECT_EQ(visible(), applied);
    EXPECT_EQ(dataset.fieldByName("KOD").asString(), "C") << "the cursor stays on its record";
    EXPECT_EQ(dataset.fieldByName("ADI").asString(), "Cem");

    // Lets through B (2) and C (3) but neither A (1) nor 0, whose ADET is null. Cancelling under
    // the filter has to restore B's place among records that are hidden at the time.
    dataset.setFilterText("ADET >= 2");
    dataset.setFiltered(true);
    dataset.first();
    dataset.deleteRecord();
    EXPECT_EQ(visible(), (QStringList{"C:Cem"}));
    dataset.cancelUpdates();
    EXPECT_EQ(visible(), (QStringList{"B:Buğra", "C:Cem"}));
    dataset.setFiltered(false);
    EXPECT_EQ(visible(), applied) << "the records the filter hid keep their places";
}

TEST(DatasetCachedUpdatesSqlServer, AFailingStatementRollsBackTheTransactionItBegan)
{
    db::Connection connection("DB");
    auto recording = std::make_unique<db::RecordingBackend>(db::SqlDialect::sqlServer());
    // The connection takes over the backend below; this pointer keeps it reachable for the checks
    // and is valid as long as the connection owns it.
    auto* backend = recording.get();
    // Answers are chosen by a piece of the SQL text. This one describes STOK's columns, with KOD
    // as the primary key, so the dataset can build its statements.
    backend->answer("FROM sys.columns", db::ResultSet::fromValues({"NAME", "PK", "IDENT", "COMPUTED"},
                                                                  {{"KOD", 1, 0, 0}, {"ADI", 0, 0, 0}}));
    backend->answer("FROM STOK", db::ResultSet::fromValues({"KOD", "ADI"}, {{"A", "x"}}));
    backend->fail("INSERT", db::DbError(db::DbErrorKind::PrimaryKey, "Violation of PRIMARY KEY"));
    db::ResultSet one;
    // An update has to report one affected row to count as having found its record.
    one.rowsAffected = 1;
    backend->answer("UPDATE", one);
    connection.setBackend(std::move(recording));
    db::Dataset q("q");
    q.setConnection(&connection);
    q.setSql("SELECT KOD, ADI FROM STOK");
    q.setLockType(db::LockType::BatchOptimistic);
    q.open();
    q.edit();
    q.fieldByName("ADI").setAsString("y");
    q.post();
    q.append();
    q.fieldByName("KOD").setAsString("A");
    q.post();
    // Drops what opening the dataset sent, so the list below starts with the transaction.
    backend->clearStatements();
    EXPECT_THROW(q.applyUpdates(), db::DbError);
    // The insert goes out before the earlier edit of A, and the update is never sent once the
    // insert has failed. The insert names KOD alone, because ADI was not set on the new record.
    EXPECT_EQ(backend->statements(),
              (QStringList{"BEGIN TRANSACTION", db::SqlDialect::sqlServer().tableColumnsQuery("STOK"),
                           "INSERT INTO [STOK] ([KOD]) VALUES (?)", "ROLLBACK TRANSACTION"}));
    EXPECT_TRUE(q.hasCachedUpdates());
    EXPECT_FALSE(connection.inTransaction());
}

} // namespace
