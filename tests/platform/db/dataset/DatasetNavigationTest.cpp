#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DbError.h"
#include "platform/db/dataset/Dataset.h"
#include "support/TempFolder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using db::DatasetChange;
using db::DbError;

// Keeps what a grid model would be told.
struct RecordingObserver : db::DatasetObserver
{
    // The change is copied into the list, since the reference belongs to the caller.
    void datasetChanged(db::Dataset&, const DatasetChange& change) override { changes.push_back(change); }
    void datasetDestroyed(db::Dataset&) override { destroyed = true; }
    // Reduces the recorded changes to kind and row, which std::pair can compare with a literal
    // list.
    std::vector<std::pair<DatasetChange::Kind, int>> kinds() const
    {
        std::vector<std::pair<DatasetChange::Kind, int>> out;
        for (const DatasetChange& c : changes)
            out.emplace_back(c.kind, c.row);
        return out;
    }
    std::vector<DatasetChange> changes;
    bool destroyed = false;
};

// Each test gets a fresh fixture, so edits made by one test cannot reach the next.
class DatasetNavigationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The DB directory has to exist before the first execute, because the database file is
        // created inside it.
        QDir(folder.path()).mkpath("DB");
        connection.setConnectionString(db::ConnectionString::jetFile(folder.filePath("DB/K.db")));
        connection.execute("CREATE TABLE M (ID INTEGER PRIMARY KEY, ADI NVARCHAR(30), ILCE NVARCHAR(30))");
        // Row 1 starts with dotted İ and row 3 with dotless I, so folding must tell them apart;
        // row 3 also carries the one null ILCE.
        connection.execute("INSERT INTO M VALUES (1,'İSTANBUL','Şişli'), (2,'izmir','Karşıyaka'), "
                           "(3,'Iğdır',NULL), (4,'ankara','Çankaya')");
        connection.execute("CREATE TABLE D (ID INTEGER PRIMARY KEY, MID INT, TXT NVARCHAR(20))");
        // Master 1 has two details, master 2 has one, and masters 3 and 4 have none, which gives
        // the detail tests a full, a short and an empty case.
        connection.execute("INSERT INTO D VALUES (1,1,'a'), (2,1,'b'), (3,2,'c')");
        master.setConnection(&connection);
        master.setSql("SELECT * FROM M ORDER BY ID");
    }

    // Collects one column as texts by row index instead of walking with next(), so a test can
    // inspect the view in the middle of an edit. A null comes out as an empty text.
    QStringList column(db::Dataset& dataset, const char* name)
    {
        QStringList out;
        for (int row = 0; row < dataset.recordCount(); ++row)
            out.append(dataset.value(row, dataset.fieldByName(name).index()).toString());
        return out;
    }

    // Members are destroyed in reverse order: master first, while the connection it points to
    // still exists, then the connection, then the folder that holds its file.
    testsupport::TempFolder folder;
    db::Connection connection{"DB"};
    db::Dataset master{"qM"};
};

// A bookmark names a record, not a row. After the insert in front of ID 1 and the delete of ID 4
// the order is 10, 1, 2, 3, so the bookmark taken on row 3 now leads to recNo 4.
TEST_F(DatasetNavigationTest, BookmarksStayWithTheirRecordsAcrossInsertsAndDeletes)
{
    master.open();
    master.setRecNo(3);
    const db::Bookmark igdir = master.bookmark();
    master.first();
    const db::Bookmark istanbul = master.bookmark();
    master.insert();
    master.fieldByName("ID").setAsInteger(10);
    master.post();
    // With the new record at the top, the fifth record is ID 4, the last one.
    master.setRecNo(5);
    master.deleteRecord();
    // 0 is not a valid bookmark; recordId() also returns 0 when there is no current record.
    EXPECT_FALSE(master.bookmarkValid(0));
    EXPECT_TRUE(master.gotoBookmark(igdir));
    EXPECT_EQ(master.fieldByName("ADI").asString(), "Iğdır");
    EXPECT_EQ(master.recNo(), 4);
    // rowOf counts from 0: ID 1 now sits behind ID 10, so it is row 1 although its recNo is 2.
    EXPECT_EQ(master.rowOf(istanbul), 1);
    master.gotoBookmark(istanbul);
    master.deleteRecord();
    EXPECT_FALSE(master.bookmarkValid(istanbul));
    EXPECT_FALSE(master.gotoBookmark(istanbul));
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(column(master, "ID"), (QStringList{"10", "2", "3"}));
    // A bookmark and a record ID are the same value, so either can be compared with the other.
    EXPECT_EQ(master.recordIdAt(2), igdir);
}

// Pins the exact order of notices, because a grid that mirrors rows depends on it. StateChanged
// comes first on append, with row 4 before that row has been announced by RecordInserted, and on
// cancel, with row 3 before RecordRemoved names row 4.
TEST_F(DatasetNavigationTest, ObserverFollowsEveryChangeExceptWhileControlsAreDisabled)
{
    RecordingObserver observer;
    master.addObserver(&observer);
    master.open();
    master.next();
    master.edit();
    master.fieldByName("ADI").setAsString("x");
    // Row 1, column 1 is ADI of the second record, read before post().
    EXPECT_EQ(master.value(1, 1), QVariant("x")) << "the grid sees the edit buffer";
    master.post();
    master.append();
    master.cancel();
    using K = DatasetChange::Kind;
    // Row -1 stands for the dataset as a whole. The four original records are rows 0 to 3, so the
    // appended one is row 4, and cancelling it puts the cursor back on row 3.
    const std::vector<std::pair<K, int>> expected = {
        {K::Opened, -1},        {K::CurrentChanged, 1}, {K::StateChanged, 1},  {K::RecordChanged, 1},
        {K::RecordChanged, 1},  {K::StateChanged, 1},   {K::RecordChanged, 1}, {K::StateChanged, 4},
        {K::RecordInserted, 4}, {K::CurrentChanged, 4}, {K::StateChanged, 3},  {K::RecordRemoved, 4},
        {K::CurrentChanged, 3}};
    EXPECT_EQ(observer.kinds(), expected);

    observer.changes.clear();
    // The calls nest: two disables need two enables. The first enable still leaves the controls
    // disabled and sends nothing.
    master.disableControls();
    master.disableControls();
    master.first();
    master.edit();
    master.fieldByName("ADI").setAsString("y");
    master.post();
    master.enableControls();
    EXPECT_TRUE(observer.changes.empty());
    EXPECT_TRUE(master.controlsDisabled());
    // Everything done in between is condensed into a single Reset, so an observer must reread the
    // view instead of replaying steps.
    master.enableControls();
    EXPECT_EQ(observer.kinds(), (std::vector<std::pair<K, int>>{{K::Reset, -1}}));

    // The observer lives on this test's stack and master outlives it, so it has to be removed
    // before the test ends.
    master.removeObserver(&observer);
    master.close();
    // The one entry is the Reset from above; closing the dataset added nothing after the removal.
    EXPECT_EQ(observer.changes.size(), 1u);
    // A dataset destroyed with an observer still attached tells it so, which is the observer's cue
    // to drop its pointer.
    auto other = std::make_unique<db::Dataset>("q");
    other->addObserver(&observer);
    other.reset();
    EXPECT_TRUE(observer.destroyed);
}

// Syntax is checked even while the dataset is closed, and field names as soon as it is open. A
// refused text leaves the former filter in force.
TEST_F(DatasetNavigationTest, LocalFilterHidesRecordsAndABadExpressionIsRefusedAtOnce)
{
    EXPECT_THROW(master.setFilterText("ADI = 'x' AND"), DbError);
    // Row 3 passes through its null ILCE and row 2 through 'izmir'. İSTANBUL stays out because
    // matching is case-sensitive by default.
    master.setFilterText("ILCE IS NULL OR ADI LIKE 'i%'");
    master.setFiltered(true);
    master.open();
    EXPECT_EQ(column(master, "ID"), (QStringList{"2", "3"}));
    EXPECT_THROW(master.setFilterText("NOPE = 1"), DbError);
    EXPECT_EQ(master.filterText(), "ILCE IS NULL OR ADI LIKE 'i%'");

    // Filtering is already on, so the new text changes the view at once, without a reopen.
    master.setFilterText("ID >= 2 AND NOT (ADI = 'izmir')");
    EXPECT_EQ(column(master, "ID"), (QStringList{"3", "4"}));
    master.append();
    master.fieldByName("ID").setAsInteger(1000);
    master.fieldByName("ADI").setAsString("izmir");
    master.post();
    EXPECT_EQ(column(master, "ID"), (QStringList{"3", "4"}))
        << "a posted record outside the filter leaves the view";
    // last() lands on ID 4, the last visible record, not on the hidden 1000, so the delete removes
    // ID 4.
    master.last();
    master.deleteRecord();
    master.setFiltered(false);
    EXPECT_EQ(column(master, "ID"), (QStringList{"1", "2", "3", "1000"}));
}

// A filter has to be checked completely before the pending edit is posted or dropped; otherwise a
// rejected text would cost the user what was typed.
TEST_F(DatasetNavigationTest, ARefusedFilterLeavesThePendingEditAlone)
{
    master.open();
    master.edit();
    master.fieldByName("ADI").setAsString("x");
    EXPECT_THROW(master.setFilterText("NOPE = 1"), DbError);
    EXPECT_THROW(master.setFilterText("ADI = 'x' AND"), DbError);
    EXPECT_EQ(master.state(), db::DatasetState::Edit);
    EXPECT_EQ(master.fieldByName("ADI").asString(), "x");
    EXPECT_EQ(master.filterText(), "");
    master.cancel();

    master.close();
    master.setFilterText("NOPE = 1"); // the fields are known only once open
    master.open();
    master.edit();
    master.fieldByName("ADI").setAsString("y");
    // The open succeeded because the filter was off. Switching it on makes the unknown field
    // matter, and the refusal leaves both the flag and the edit as they were.
    EXPECT_THROW(master.setFiltered(true), DbError);
    EXPECT_FALSE(master.isFiltered());
    EXPECT_EQ(master.state(), db::DatasetState::Edit);
    EXPECT_EQ(master.fieldByName("ADI").asString(), "y");
}

TEST_F(DatasetNavigationTest, ACaseInsensitiveFilterFoldsTurkishLetters)
{
    master.setFilterText("ADI LIKE 'i%' OR ILCE = 'ŞİŞLİ'");
    master.setFiltered(true);
    master.open();
    EXPECT_EQ(column(master, "ID"), (QStringList{"2"}));
    // Options set on an open dataset re-evaluate the view immediately.
    master.setFilterOptions(db::FilterOption::CaseInsensitive);
    EXPECT_EQ(column(master, "ID"), (QStringList{"1", "2"})) << "İSTANBUL and Şişli fold, Iğdır does not";
    master.close();
    master.open();
    EXPECT_EQ(column(master, "ID"), (QStringList{"1", "2"})) << "kept across a reopen";
    master.setFilterOptions({});
    EXPECT_EQ(column(master, "ID"), (QStringList{"2"}));
}

// Posting ID 9 over ID 1 removes row 0, and ID 2 moves up into row 0 as the current record.
// Posting 8 over that one empties the view, so the row reported changes from 0 to -1.
TEST_F(DatasetNavigationTest, ARecordPostedOutOfTheFilterMovesTheCursorOnUntilTheViewIsEmpty)
{
    RecordingObserver observer;
    master.setFilterText("ID <= 2");
    master.setFiltered(true);
    master.open();
    master.addObserver(&observer);
    using K = DatasetChange::Kind;
    for (int newId : {9, 8}) {
        observer.changes.clear();
        master.edit();
        master.fieldByName("ID").setAsInteger(newId);
        master.post();
        const auto kinds = observer.kinds();
        // Guards the index below: size() is unsigned, so size() - 2 would wrap round on a shorter
        // list.
        ASSERT_GE(kinds.size(), 2u);
        EXPECT_EQ(kinds[kinds.size() - 2], std::make_pair(K::RecordRemoved, 0));
        // recNo() - 1 turns the 1-based number into a row; in an empty view recNo() is 0, which
        // gives -1.
        EXPECT_EQ(kinds.back(), std::make_pair(K::CurrentChanged, master.recNo() - 1));
    }
    EXPECT_EQ(master.recordCount(), 0);
    EXPECT_TRUE(master.eof());
    EXPECT_TRUE(master.bof());
    EXPECT_EQ(master.recordId(), 0);
    EXPECT_EQ(observer.kinds().back(), std::make_pair(K::CurrentChanged, -1));
    master.setFiltered(false);
    // The records keep their places in the buffer: 9 and 8 stand where 1 and 2 stood, since the
    // query's ORDER BY is not run again.
    EXPECT_EQ(column(master, "ID"), (QStringList{"9", "8", "3", "4"})) << "hidden, not dropped";
    master.removeObserver(&observer);
}

// Field names are separated by semicolons and paired with the values in order. A null value finds
// a null field, and the text "2" finds the integer 2.
TEST_F(DatasetNavigationTest, LocateFindsTurkishTextsCaseInsensitiveAndPartial)
{
    using db::LocateOption;
    master.open();
    struct Case
    {
        const char* fields;
        QVariantList values;
        db::LocateOptions options;
        int id; // 0: not found
    };
    const std::vector<Case> cases = {
        {"ADI", {"istanbul"}, LocateOption::CaseInsensitive, 1},
        {"ADI", {"istanbul"}, {}, 0},
        {"ADI", {"İZMİR"}, LocateOption::CaseInsensitive, 2},
        {"ADI", {"IĞ"}, LocateOption::CaseInsensitive | LocateOption::PartialKey, 3},
        {"ADI", {"iğ"}, LocateOption::CaseInsensitive | LocateOption::PartialKey, 0},
        {"ADI;ILCE", {"ankara", "çankaya"}, LocateOption::CaseInsensitive, 4},
        {"ILCE", {QVariant()}, {}, 3},
        {"ID", {"2"}, {}, 2},
    };
    for (const Case& c : cases) {
        // Starting from the first record makes a miss visible: a failed locate must leave the
        // cursor there, on ID 1.
        master.first();
        EXPECT_EQ(master.locate(c.fields, c.values, c.options), c.id != 0) << c.fields;
        EXPECT_EQ(master.fieldByName("ID").asInteger(), c.id ? c.id : 1) << c.fields;
    }
    // Two fields with one value is an error, not a search on the first field alone.
    EXPECT_THROW(master.locate("ADI;ILCE", {"x"}), DbError);
}

// The detail takes :ID from the master's field of that name and runs again when the master's
// record changes. The dataset is held by pointer so that the test can destroy it before the
// master.
TEST_F(DatasetNavigationTest, DetailFollowsTheMasterAndEitherMayGoFirst)
{
    auto detail = std::make_unique<db::Dataset>("qD");
    detail->setConnection(&connection);
    // The ':ID' inside quotes is plain text and must not be bound; only the second one is a
    // parameter.
    detail->setSql("SELECT * FROM D WHERE TXT <> ':ID' AND MID = :ID ORDER BY ID");
    detail->setMasterSource(&master);
    EXPECT_EQ(detail->masterSource(), &master);
    master.open();
    detail->open();
    EXPECT_EQ(column(*detail, "TXT"), (QStringList{"a", "b"}));
    master.next();
    EXPECT_EQ(column(*detail, "TXT"), (QStringList{"c"}));
    master.next();
    EXPECT_TRUE(detail->isEmpty());

    master.first();
    detail->append();
    // The link does not fill in the key for a new detail, so MID is set by hand.
    detail->fieldByName("MID").setValue(master.fieldByName("ID").value());
    detail->fieldByName("TXT").setAsString("new");
    master.next(); // the detail posts before it follows
    master.first();
    EXPECT_EQ(column(*detail, "TXT"), (QStringList{"a", "b", "new"}));

    master.edit();
    master.fieldByName("ID").setAsInteger(20); // a posted key change
    // The detail waits for the post: while 20 is only in the edit buffer, the three rows of master
    // 1 stay.
    EXPECT_EQ(column(*detail, "TXT").size(), 3);
    master.post();
    EXPECT_TRUE(detail->isEmpty());
    master.edit();
    master.fieldByName("ID").setAsInteger(1);
    master.post();

    // Closing the master closes its detail, and reopening it opens the detail again on the first
    // master record.
    master.close();
    EXPECT_FALSE(detail->isActive());
    master.open();
    EXPECT_EQ(column(*detail, "TXT"), (QStringList{"a", "b", "new"}));
    // master is already the source of detail, so this link would close a circle.
    EXPECT_THROW(master.setMasterSource(detail.get()), DbError);

    detail.reset(); // the master forgets the detail
    // Moving the master after the detail is gone must not reach the destroyed dataset.
    master.next();

    auto secondMaster = std::make_unique<db::Dataset>("qM2");
    db::Dataset orphan("qD2");
    orphan.setConnection(&connection);
    orphan.setSql("SELECT * FROM D WHERE MID = :MASTERID");
    // With the master destroyed, the link becomes null and the value set here is the one the query
    // uses.
    orphan.setParameterValue("MASTERID", 2);
    orphan.setMasterSource(secondMaster.get());
    secondMaster.reset();
    EXPECT_EQ(orphan.masterSource(), nullptr);
    orphan.open();
    EXPECT_EQ(column(orphan, "TXT"), (QStringList{"c"}));
}

// Following the master means running the detail query again, which would discard unsaved cached
// rows. The detail therefore stays on its old master until the updates are cancelled or applied,
// then catches up in that same call.
TEST_F(DatasetNavigationTest, ADetailWithCachedUpdatesFollowsOnlyOnceTheyAreSettled)
{
    db::Dataset detail("qD");
    detail.setConnection(&connection);
    detail.setSql("SELECT * FROM D WHERE MID = :ID ORDER BY ID");
    detail.setLockType(db::LockType::BatchOptimistic);
    detail.setMasterSource(&master);
    master.open();
    detail.open();
    detail.append();
    detail.fieldByName("MID").setAsInteger(1);
    detail.fieldByName("TXT").setAsString("pending");
    master.next(); // would lose the pending row
    // The master is on ID 2 already, yet the detail still shows the rows of ID 1.
    EXPECT_EQ(column(detail, "TXT"), (QStringList{"a", "b", "pending"}));
    detail.cancelUpdates();
    EXPECT_EQ(column(detail, "TXT"), (QStringList{"c"}));

    detail.append();
    detail.fieldByName("MID").setAsInteger(2);
    detail.fieldByName("TXT").setAsString("d");
    master.next();
    // The row is written for master 2 while the master stands on 3, so it shows up only after
    // prior().
    detail.applyUpdates();
    EXPECT_TRUE(detail.isEmpty()) << "master 3 has no details";
    master.prior();
    EXPECT_EQ(column(detail, "TXT"), (QStringList{"c", "d"}));
}

} // namespace
