/*
 * These tests drive db::Dataset through its editing cycle: open, append or edit, set field values,
 * then post, cancel or delete. Most run on a database file in a temporary folder and compare the
 * dataset's records with what a separate query finds in the table. The fixture supplies a
 * connection, an unopened dataset and two tables, and each test gives the dataset its SQL. One
 * test swaps in a recording backend, so the SQL Server statements and their bound values can be
 * compared as text without a server.
 */
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DbError.h"
#include "platform/db/backends/RecordingBackend.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/dataset/DatasetWriter.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/stop/SilentAbort.h"
#include "platform/text/WallClock.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

namespace {

using db::DatasetState;
using db::DbError;

class DatasetEditingTest : public ::testing::Test
{
protected:
    // T starts empty and has one column per field kind, with the generated ID first. K holds the
    // single row A/Ali, and several tests count on that one row, for example when they expect
    // COUNT(*) to be 1 after a refused insert.
    void SetUp() override
    {
        // The subfolder has to exist before the first execute, because the database file is
        // created inside it.
        QDir(folder.path()).mkpath("DB");
        connection.setConnectionString(db::ConnectionString::jetFile(folder.filePath("DB/K.db")));
        connection.execute(
            "CREATE TABLE T (ID INTEGER PRIMARY KEY AUTOINCREMENT, S SMALLINT, I INT, W TINYINT, "
            "B BIT, F FLOAT, M MONEY, D DECIMAL(18,2), DT DATE, TM TIME, TS DATETIME, L BIGINT, "
            "N NVARCHAR(20), X NTEXT)");
        connection.execute("CREATE TABLE K (CODE NVARCHAR(10) PRIMARY KEY, ADI NVARCHAR(30))");
        connection.execute("INSERT INTO K VALUES ('A', 'Ali')");
        dataset.setConnection(&connection);
    }

    // A second dataset's view of the table.
    std::vector<QVariantList> rows(const QString& sql)
    {
        // This goes straight through the connection, past the records the dataset holds, so a
        // comparison shows what reached the table. The row order is that of the query, so callers
        // that expect several rows add an ORDER BY.
        const db::ResultSet result = connection.query(sql);
        std::vector<QVariantList> out;
        for (const auto& row : result.rows)
            out.push_back(row);
        return out;
    }

    // Members are destroyed in reverse order: the dataset first, then the connection it holds a
    // pointer to, then the folder with the database file. Reordering them would break that.
    testsupport::TempFolder folder;
    db::Connection connection{"DB"};
    db::Dataset dataset{"qT"};
};

TEST_F(DatasetEditingTest, InsertEditDeleteRoundTripEveryKindWithNullsQuotesAndTurkishLetters)
{
    // The list is indexed by column position in T. Entry 0 is a placeholder for ID, which the
    // loops skip by starting at 1, and entry 13 belongs to X. A column added to T needs its value
    // at the same place here. 9000000000 does not fit in 32 bits, so L shows that a BIGINT is not
    // cut short.
    const QVariantList values = {QVariant(),
                                 7,
                                 -123456,
                                 200,
                                 true,
                                 2.5,
                                 1234.5678,
                                 99.25,
                                 QDate(2024, 2, 29),
                                 QTime(23, 59, 58),
                                 text::wallClock(QDate(2024, 12, 31), QTime(8, 0, 1)),
                                 9000000000LL,
                                 "O'Neil Şığ",
                                 "İstanbul 'çğıöşü' \"x\""};
    dataset.setSql("SELECT * FROM T");
    dataset.open();
    dataset.append();
    for (int c = 1; c < dataset.fieldCount(); ++c)
        dataset.field(c).setValue(values[c]);
    dataset.post();
    EXPECT_EQ(dataset.state(), DatasetState::Browse);
    // The dataset has not been reopened, so a positive ID here means post() itself fetched the
    // generated key and put it into the current record. The later edit and delete need it to find
    // the row.
    const int id = dataset.fieldByName("ID").asInteger();
    EXPECT_GT(id, 0) << "identity read back";

    // A separate dataset loads the row from the table, so the comparison covers the trip through
    // storage and back rather than the buffer of the dataset that wrote it.
    db::Dataset check("check");
    check.setConnection(&connection);
    check.setSql("SELECT * FROM T");
    check.open();
    ASSERT_EQ(check.recordCount(), 1);
    EXPECT_EQ(check.fieldByName("ID").asInteger(), id);
    for (int c = 1; c < check.fieldCount(); ++c)
        EXPECT_EQ(check.field(c).value(), values[c]) << check.field(c).name().toStdString();

    // Every column but ID is cleared. ID stays, as it is the key by which the update finds the
    // row.
    dataset.edit();
    for (int c = 1; c < dataset.fieldCount(); ++c)
        dataset.field(c).clear();
    dataset.post();
    // Records are loaded on open, so check has to be reopened to see the update.
    check.close();
    check.open();
    for (int c = 1; c < check.fieldCount(); ++c)
        EXPECT_TRUE(check.field(c).isNull()) << check.field(c).name().toStdString();

    dataset.deleteRecord();
    EXPECT_TRUE(dataset.isEmpty());
    EXPECT_TRUE(rows("SELECT * FROM T").empty());
}

TEST_F(DatasetEditingTest, ARowAnotherConnectionDeletedOrRekeyedCannotBeLocated)
{
    connection.execute("INSERT INTO K VALUES ('B', 'Veli')");
    // A second connection to the same file changes rows behind the dataset's back, while the
    // dataset keeps the records it loaded on open.
    db::Connection other{"DB2"};
    other.setConnectionString(db::ConnectionString::jetFile(folder.filePath("DB/K.db")));
    dataset.setSql("SELECT * FROM K ORDER BY CODE");
    dataset.open();

    // The dataset still shows A, but an UPDATE by that key now matches no row. Post must turn that
    // into an error, otherwise the user's change would vanish unnoticed.
    other.execute("DELETE FROM K WHERE CODE='A'");
    dataset.edit();
    dataset.fieldByName("ADI").setAsString("Ahmet");
    try {
        dataset.post();
        FAIL() << "a lost update reported as success";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains("Row cannot be located for updating")) << e.text().toStdString();
    }
    // The failed post leaves the changed record in edit. Without the cancel, next() would try to
    // post it again and fail before reaching B.
    dataset.cancel();

    // The dataset's second record still carries the key B, so its DELETE matches nothing. The row
    // lives on as C/Veli, which the last check confirms.
    other.execute("UPDATE K SET CODE='C' WHERE CODE='B'");
    dataset.next();
    try {
        dataset.deleteRecord();
        FAIL() << "a lost delete reported as success";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains("Row cannot be located for deleting")) << e.text().toStdString();
    }
    EXPECT_EQ(rows("SELECT CODE, ADI FROM K"), (std::vector<QVariantList>{{"C", "Veli"}}));
}

TEST_F(DatasetEditingTest, DateTimesKeepTheirMilliseconds)
{
    const QDateTime stamp = text::wallClock(QDate(2024, 5, 6), QTime(12, 34, 56, 789));
    dataset.setSql("SELECT * FROM T");
    dataset.open();
    dataset.append();
    dataset.fieldByName("TS").setAsDateTime(stamp);
    dataset.post();
    // Reopening replaces the edit buffer with the stored value. Without it the test would compare
    // the stamp with itself.
    dataset.close();
    dataset.open();
    EXPECT_EQ(dataset.fieldByName("TS").asDateTime(), stamp);
    EXPECT_EQ(dataset.fieldByName("TS").asDateTime().time().msec(), 789);
}

TEST_F(DatasetEditingTest, WhileOneRowIsEditedTheOthersGiveTheirStoredValues)
{
    connection.execute("INSERT INTO K VALUES ('B', 'Veli')");
    dataset.setSql("SELECT * FROM K ORDER BY CODE");
    dataset.open();
    // value() takes a record number and a field position, so the position is looked up by name
    // first.
    const int adi = dataset.fieldByName("ADI").index();
    dataset.edit();
    dataset.fieldByName("ADI").setAsString("Ahmet");
    EXPECT_EQ(dataset.value(0, adi).toString(), "Ahmet") << "the edited row shows its edit buffer";
    EXPECT_EQ(dataset.value(1, adi).toString(), "Veli");
    // The cancel has to drop "Ahmet". The check of record 0 further down expects "Ali" again while
    // the second record is being edited.
    dataset.cancel();
    dataset.last();
    dataset.edit();
    dataset.fieldByName("ADI").setAsString("Hasan");
    EXPECT_EQ(dataset.value(0, adi).toString(), "Ali");
    EXPECT_EQ(dataset.value(1, adi).toString(), "Hasan");
}

TEST_F(DatasetEditingTest, ColumnNamesWithClosingBracketsInsertUpdateAndDelete)
{
    // Inside a double-quoted SQL name a doubled quote stands for one, so the columns are K]EY,
    // A]]B and C"D]. The first two would end a bracketed name too early if the bracket were copied
    // unescaped.
    connection.execute("CREATE TABLE Q (\"K]EY\" NVARCHAR(10) PRIMARY KEY, \"A]]B\" INT, \"C\"\"D]\" INT)");
    dataset.setSql("SELECT * FROM Q");
    dataset.open();
    dataset.append();
    dataset.field(0).setAsString("k1");
    dataset.field(1).setValue(1);
    dataset.field(2).setValue(2);
    dataset.post();
    EXPECT_EQ(rows("SELECT * FROM Q"), (std::vector<QVariantList>{{"k1", 1, 2}}));
    dataset.edit();
    // The key itself changes, so the UPDATE must look for the old value k1 while it writes k2. The
    // delete afterwards must use k2, the key as last posted.
    dataset.field(0).setAsString("k2");
    dataset.field(1).setValue(10);
    dataset.post();
    EXPECT_EQ(rows("SELECT * FROM Q"), (std::vector<QVariantList>{{"k2", 10, 2}}));
    dataset.deleteRecord();
    EXPECT_TRUE(rows("SELECT * FROM Q").empty());
    // SQL Server escapes a closing bracket by doubling it. SQLite has no escape inside brackets,
    // so a name with a closing bracket goes into double quotes with inner quotes doubled, while a
    // plain name such as USER keeps its brackets.
    EXPECT_EQ(db::SqlDialect::sqlServer().quotedName("A]B"), "[A]]B]");
    EXPECT_EQ(db::SqlDialect::sqlite().quotedName("A]B\""), "\"A]B\"\"\"");
    EXPECT_EQ(db::SqlDialect::sqlite().quotedName("USER"), "[USER]");
}

TEST_F(DatasetEditingTest, UpdateWritesOnlyTheChangedColumnsByTheCatalogKey)
{
    // The key is declared as (B, A), against the order of the columns. Both rows have A=1, so a
    // WHERE on A alone would hit both.
    connection.execute("CREATE TABLE P (A INT, B INT, V NVARCHAR(10), W NVARCHAR(10), PRIMARY KEY (B, A))");
    connection.execute("INSERT INTO P VALUES (1, 1, 'x', 'w'), (1, 2, 'y', 'w')");
    dataset.setSql("SELECT A, B, V, W FROM P ORDER BY B");
    dataset.open();
    // The key fields follow the order of the key declaration, not that of the SELECT list.
    EXPECT_EQ(dataset.keyFields(), (QStringList{"B", "A"}));
    dataset.next();
    dataset.edit();
    dataset.fieldByName("V").setAsString("z");
    // W was loaded as 'w' and not touched in the dataset. An UPDATE that wrote all columns would
    // put 'w' back, and one that compared all old values would not find the row.
    connection.execute("UPDATE P SET W='other' WHERE B=2"); // another user's change stays
    dataset.post();
    EXPECT_EQ(rows("SELECT V, W FROM P ORDER BY B"), (std::vector<QVariantList>{{"x", "w"}, {"z", "other"}}));
}

TEST_F(DatasetEditingTest, WithoutItsKeyColumnsARecordCanBeInsertedButNotUpdatedOrDeleted)
{
    connection.execute("CREATE TABLE D (ID INTEGER PRIMARY KEY AUTOINCREMENT, CODE NVARCHAR(10), X INT)");
    connection.execute("INSERT INTO D (CODE, X) VALUES ('A', 10)");
    // The SELECT leaves out ID, the key of D. An insert can do without it because the database
    // generates the value, but an update, a delete or a refresh has nothing to find its row by.
    dataset.setSql("SELECT CODE, X FROM D");
    dataset.open();
    dataset.append();
    dataset.fieldByName("CODE").setAsString("C");
    dataset.fieldByName("X").setAsInteger(30);
    dataset.post();
    EXPECT_EQ(rows("SELECT ID, CODE, X FROM D ORDER BY ID"),
              (std::vector<QVariantList>{{1, "A", 10}, {2, "C", 30}}));
    EXPECT_TRUE(dataset.keyFields().isEmpty());

    // Runs a write that must be refused and checks that the error names both the dataset and the
    // missing key column, so that a user can tell which query lacks what.
    auto expectMissingKey = [&](const std::function<void()>& write) {
        try {
            write();
            ADD_FAILURE() << "no error";
        } catch (const DbError& error) {
            EXPECT_EQ(error.kind(), db::DbErrorKind::MissingColumn);
            EXPECT_TRUE(error.text().contains("qT")) << error.text().toStdString();
            EXPECT_TRUE(error.text().contains("(ID)")) << error.text().toStdString();
        }
    };
    dataset.first();
    dataset.edit();
    dataset.fieldByName("X").setAsInteger(11);
    expectMissingKey([&] { dataset.post(); });
    // A refused post keeps the record in edit with its changes, so the test has to cancel before
    // it tries the delete.
    EXPECT_EQ(dataset.state(), DatasetState::Edit);
    dataset.cancel();
    expectMissingKey([&] { dataset.deleteRecord(); });
    expectMissingKey([&] { dataset.refreshRecord(); });
    // The refused delete must leave the record in the dataset as well as the row in the table.
    EXPECT_EQ(dataset.recordCount(), 2);
    EXPECT_EQ(rows("SELECT ID, CODE, X FROM D ORDER BY ID"),
              (std::vector<QVariantList>{{1, "A", 10}, {2, "C", 30}}));

    // A table without a catalog key is written by the first field.
    connection.execute("CREATE TABLE N (A INT, B INT)");
    connection.execute("INSERT INTO N VALUES (1, 2)");
    dataset.setSql("SELECT B, A FROM N");
    dataset.open();
    // The first field is that of the SELECT list, B, not the table's first column A. The update
    // therefore finds its row by B=2 and sets A to 5.
    EXPECT_EQ(dataset.keyFields(), QStringList{"B"});
    dataset.edit();
    dataset.fieldByName("A").setAsInteger(5);
    dataset.post();
    EXPECT_EQ(rows("SELECT A, B FROM N"), (std::vector<QVariantList>{{5, 2}}));
}

TEST_F(DatasetEditingTest, KeyViolationGoesThroughThePostErrorEventAndKeepsTheInsert)
{
    struct Case
    {
        db::PostErrorAction action;
        bool silent;
    };
    // Both actions end the post with an exception and differ only in its type: Fail passes the
    // DbError on, while Abort throws SilentAbort.
    for (const Case& c : {Case{db::PostErrorAction::Fail, false}, Case{db::PostErrorAction::Abort, true}}) {
        dataset.setSql("SELECT CODE, ADI FROM K");
        dataset.open();
        std::vector<db::DbErrorKind> seen;
        // The handler holds seen and c by reference, and both are gone when the pass ends. Each
        // pass and the retry part below therefore install a handler of their own before they post.
        dataset.events.onPostError = [&](db::Dataset&, const DbError& e) {
            seen.push_back(e.kind());
            return c.action;
        };
        dataset.append();
        // K already has a row A, so the database refuses this insert with a primary key violation.
        dataset.fieldByName("CODE").setAsString("A");
        dataset.fieldByName("ADI").setAsString("Ayşe");
        if (c.silent) {
            EXPECT_THROW(dataset.post(), stop::SilentAbort);
        } else {
            EXPECT_THROW(dataset.post(), DbError);
        }
        EXPECT_EQ(seen, std::vector<db::DbErrorKind>{db::DbErrorKind::PrimaryKey});
        // The record stays in insert with what the user typed, so it can be corrected and posted
        // again.
        EXPECT_EQ(dataset.state(), DatasetState::Insert);
        EXPECT_EQ(dataset.fieldByName("ADI").asString(), "Ayşe");
        EXPECT_EQ(rows("SELECT COUNT(*) FROM K")[0][0].toInt(), 1);
        // Closing drops the pending insert, so the next pass starts from a fresh open.
        dataset.close();
        EXPECT_EQ(dataset.recordCount(), 0);
    }

    // Retry after the handler mended the value.
    dataset.open();
    // The first attempt sends A and hits the existing key. The handler changes CODE to B and asks
    // for a retry, and the second attempt succeeds. A handler that retries without changing the
    // value would meet the same violation again.
    dataset.events.onPostError = [](db::Dataset& d, const DbError&) {
        d.fieldByName("CODE").setAsString("B");
        return db::PostErrorAction::Retry;
    };
    dataset.append();
    dataset.fieldByName("CODE").setAsString("A");
    dataset.post();
    EXPECT_EQ(rows("SELECT CODE FROM K ORDER BY CODE"), (std::vector<QVariantList>{{"A"}, {"B"}}));
}

TEST_F(DatasetEditingTest, RequiredReadOnlyAndStateChecksNameTheFieldAndTheDataset)
{
    dataset.setSql("SELECT CODE, ADI FROM K");
    dataset.open();
    // Returns the text of the error an action raises, or "no error", so a call that goes through
    // by mistake shows up as a readable mismatch.
    auto message = [](const std::function<void()>& action) {
        try {
            action();
        } catch (const DbError& e) {
            return e.text();
        }
        return QString("no error");
    };
    EXPECT_EQ(message([&] { dataset.fieldByName("ADI").setAsString("x"); }),
              "qT: Dataset not in edit or insert mode");

    // The ADI column itself allows nulls, so the refusal below comes from the field setting and
    // not from the database.
    dataset.fieldByName("ADI").setRequired(true);
    dataset.append();
    dataset.fieldByName("CODE").setAsString("B");
    EXPECT_EQ(message([&] { dataset.post(); }), "Field 'ADI' must have a value");
    EXPECT_EQ(dataset.state(), DatasetState::Insert);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM K")[0][0].toInt(), 1);
    dataset.cancel();

    dataset.fieldByName("ADI").setReadOnly(true);
    dataset.edit();
    EXPECT_TRUE(
        message([&] { dataset.fieldByName("ADI").setAsString("x"); }).contains("'ADI' cannot be modified"));
    // The read-only check comes before the value is stored, so the buffer still holds the old
    // text.
    EXPECT_EQ(dataset.fieldByName("ADI").asString(), "Ali");
}

TEST_F(DatasetEditingTest, ValuesAreConvertedToTheFieldKindOrRefused)
{
    dataset.setSql("SELECT * FROM T");
    dataset.open();
    // All cases write into this one new record, which is not posted, so the checks concern the
    // conversion in setValue() alone.
    dataset.append();
    struct Case
    {
        const char* field;
        QVariant input;
        QVariant stored; // invalid: refused
    };
    // The limits come from the column types: 40000 is above the SMALLINT maximum of 32767, while
    // -32768 is its lowest value and passes. -1 is below TINYINT, and 9000000000 is too large for
    // INT but would fit L. Text may use a decimal comma, so "1,5" gives 1.5, and a date alone
    // becomes midnight.
    const std::vector<Case> cases = {
        {"I", "42", 42},
        {"I", " ", QVariant()},
        {"I", "abc", QVariant()},
        {"S", 40000, QVariant()},
        {"W", -1, QVariant()},
        {"F", "1,5", 1.5},
        {"B", "True", true},
        {"DT", "31.12.2024", QDate(2024, 12, 31)},
        {"TS", QDate(2024, 1, 2), text::wallClock(QDate(2024, 1, 2), QTime(0, 0))},
        {"N", 12, "12"},
        {"I", 9000000000LL, QVariant()},
        {"S", -32768LL, -32768},
        {"L", 5, 5LL},
        {"F", 3, 3.0},
        {"F", 7LL, 7.0},
        {"B", 0LL, false},
    };
    for (const Case& c : cases) {
        db::Field& f = dataset.fieldByName(c.field);
        // An invalid expected value has two meanings. With blank input, such as " " for I, the
        // field must accept it and become null. With other input, such as "abc", setValue() must
        // throw.
        const bool refused = !c.stored.isValid() && !(c.input.toString().trimmed().isEmpty());
        if (refused) {
            EXPECT_THROW(f.setValue(c.input), DbError) << c.field;
        } else {
            f.setValue(c.input);
            EXPECT_EQ(f.value(), c.stored) << c.field;
        }
    }
}

TEST_F(DatasetEditingTest, EachNewRecordInsertsTheColumnsItFilledInItsOwnOpensOrder)
{
    const struct
    {
        const char* select;
        QVariant i;
        QVariant n;
    } rowsPosted[] = {
        {"SELECT ID, I, N FROM T", 1, "a"},          {"SELECT ID, I, N FROM T", 2, QVariant()},
        {"SELECT ID, I, N FROM T", QVariant(), "c"}, {"SELECT ID, I, N FROM T", 4, "d"},
        {"SELECT ID, N, I FROM T", 5, "e"}, // the same places name other columns
    };
    for (const auto& row : rowsPosted) {
        // The dataset is reopened only when the SELECT differs, so the first four records share
        // one open and the fifth gets its own.
        if (dataset.sql() != QLatin1String(row.select)) {
            dataset.setSql(row.select);
            dataset.open();
        }
        dataset.append();
        dataset.fieldByName("I").setValue(row.i);
        dataset.fieldByName("N").setValue(row.n);
        dataset.post();
    }
    const auto stored = rows("SELECT I, N FROM T ORDER BY ID");
    ASSERT_EQ(stored.size(), std::size(rowsPosted));
    for (std::size_t r = 0; r < stored.size(); ++r) {
        // Comparing as text lets a null from the database match the empty QVariant of the list,
        // and ignores which integer type came back.
        EXPECT_EQ(stored[r][0].toString(), rowsPosted[r].i.toString()) << r;
        EXPECT_EQ(stored[r][1].toString(), rowsPosted[r].n.toString()) << r;
    }
}

TEST_F(DatasetEditingTest, DefaultExpressionsFillANewRecord)
{
    dataset.setSql("SELECT * FROM T");
    dataset.open();
    // Defaults are written the way a SQL Server catalog gives them, so outer parentheses, the N
    // prefix and doubled quotes have to be taken off: (N'TR') gives TR, 'it''s' gives it's and
    // ((0)) gives 0. suser_sname() on the BIGINT field L leaves it null and does not stop the
    // append.
    const std::vector<std::pair<const char*, const char*>> defaults = {
        {"N", "(N'TR')"},      {"X", "'it''s'"},       {"I", "((0))"}, {"F", "1.5"},
        {"TS", "(getdate())"}, {"L", "suser_sname()"}, {"B", "True"}};
    for (const auto& [name, expression] : defaults)
        dataset.fieldByName(name).setDefaultExpression(expression);
    // The bound lies one second back, so a time cut to whole seconds still passes: at 10:00:00.9
    // it is 09:59:59.9, and 10:00:00 is later.
    const QDateTime before = text::currentWallClock().addSecs(-1);
    dataset.append();
    EXPECT_EQ(dataset.fieldByName("N").asString(), "TR");
    EXPECT_EQ(dataset.fieldByName("X").asString(), "it's");
    EXPECT_EQ(dataset.fieldByName("I").value(), QVariant(0));
    EXPECT_EQ(dataset.fieldByName("F").asFloat(), 1.5);
    EXPECT_GE(dataset.fieldByName("TS").asDateTime(), before);
    EXPECT_TRUE(dataset.fieldByName("L").isNull());
    EXPECT_TRUE(dataset.fieldByName("B").asBoolean());
    // Values from defaults do not count as a change, so a new record the user has not touched can
    // still be dropped on moving away.
    EXPECT_FALSE(dataset.modified());

    // Defaults are applied when a record is created. The new expression therefore needs a cancel
    // and another append to show.
    dataset.fieldByName("N").setDefaultExpression("NEWID()");
    dataset.cancel();
    dataset.append();
    EXPECT_TRUE(
        QRegularExpression("^\\{[0-9A-F-]{36}\\}$").match(dataset.fieldByName("N").asString()).hasMatch());
}

TEST_F(DatasetEditingTest, EventsRunInOrderAndABeforeStepAbortLeavesTheDatasetAsItWas)
{
    dataset.setSql("SELECT CODE, ADI FROM K");
    std::vector<std::string> log;
    // Makes a handler that adds its name to the shared log. The name is kept as a pointer, which
    // is fine for the string literals passed here.
    auto record = [&](const char* name) { return [&log, name](db::Dataset&) { log.push_back(name); }; };
    // This is a reference to the dataset's own events, so the later assignment of an empty value
    // to e removes all its handlers at once.
    db::DatasetEvents& e = dataset.events;
    e.beforeOpen = record("beforeOpen");
    e.afterOpen = record("afterOpen");
    e.beforeInsert = record("beforeInsert");
    e.afterInsert = record("afterInsert");
    e.beforeEdit = record("beforeEdit");
    e.afterEdit = record("afterEdit");
    e.beforePost = record("beforePost");
    e.afterPost = record("afterPost");
    e.beforeCancel = record("beforeCancel");
    e.afterCancel = record("afterCancel");
    e.beforeDelete = record("beforeDelete");
    e.afterDelete = record("afterDelete");
    e.beforeScroll = record("beforeScroll");
    e.afterScroll = record("afterScroll");
    e.onNewRecord = record("onNewRecord");
    e.onStateChange = record("state");
    dataset.open();
    dataset.append();
    // The handler is set on ADI alone, so assigning CODE just after it leaves no entry in the log.
    dataset.fieldByName("ADI").onChange = [&](db::Field& f) {
        log.push_back("change " + f.asString().toStdString());
    };
    dataset.fieldByName("CODE").setAsString("B");
    dataset.fieldByName("ADI").setAsString("Can");
    dataset.post();
    dataset.edit();
    dataset.cancel();
    dataset.deleteRecord();
    // The order is part of the contract for handlers: the state has already changed when
    // afterOpen, afterInsert, afterPost, afterEdit and afterCancel run. Deleting logs no state
    // entry, as the dataset stays in browse, and its afterDelete comes before afterScroll.
    const std::vector<std::string> expected = {
        "beforeOpen",   "state",        "afterOpen",   "afterScroll", // open
        "beforeInsert", "beforeScroll", "state",       "onNewRecord",
        "afterInsert",  "afterScroll",                              // append
        "change Can",   "beforePost",   "state",       "afterPost", // post
        "beforeEdit",   "state",        "afterEdit",   "beforeCancel",
        "state",        "afterCancel",                                 // edit, cancel
        "beforeDelete", "beforeScroll", "afterDelete", "afterScroll"}; // delete
    EXPECT_EQ(log, expected);

    // Aborts from the before-steps.
    e = {};
    // The delete above took the appended B, so the one record left is A with "Ali".
    dataset.first();
    e.beforePost = [](db::Dataset&) { throw stop::SilentAbort(); };
    dataset.edit();
    dataset.fieldByName("ADI").setAsString("Veli");
    // An abort in beforePost leaves everything as it was: still in edit, the new text in the
    // buffer and the loaded text as the old value.
    EXPECT_THROW(dataset.post(), stop::SilentAbort);
    EXPECT_EQ(dataset.state(), DatasetState::Edit);
    EXPECT_EQ(dataset.fieldByName("ADI").asString(), "Veli");
    EXPECT_EQ(dataset.fieldByName("ADI").oldValue(), QVariant("Ali"));
    dataset.cancel();
    e.beforeEdit = [](db::Dataset&) { throw stop::SilentAbort(); };
    // An ordinary exception vetoes just like SilentAbort and reaches the caller with its own type.
    e.beforeDelete = [](db::Dataset&) { throw std::runtime_error("no"); };
    EXPECT_THROW(dataset.edit(), stop::SilentAbort);
    EXPECT_EQ(dataset.state(), DatasetState::Browse);
    EXPECT_THROW(dataset.deleteRecord(), std::runtime_error);
    EXPECT_EQ(dataset.recordCount(), 1);
    EXPECT_EQ(rows("SELECT ADI FROM K"), std::vector<QVariantList>{{"Ali"}});
}

TEST_F(DatasetEditingTest, MovingPostsAChangedRecordDropsAnUnchangedInsertAndCloseDiscards)
{
    dataset.setSql("SELECT CODE, ADI FROM K ORDER BY CODE");
    dataset.open();
    dataset.append();
    // Nothing was typed into the appended record, so moving away drops it without sending an
    // insert.
    dataset.first();
    EXPECT_EQ(dataset.recordCount(), 1) << "an untouched new record goes";
    dataset.insert();
    dataset.fieldByName("CODE").setAsString("0");
    // The new record has a value this time, so next() posts it before moving, which gives two rows
    // in the table.
    dataset.next();
    EXPECT_EQ(dataset.state(), DatasetState::Browse);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM K")[0][0].toInt(), 2);
    dataset.edit();
    dataset.fieldByName("ADI").setAsString("changed");
    // Unlike moving, closing does not post: the edit is lost and the table keeps "Ali".
    dataset.close();
    EXPECT_EQ(rows("SELECT ADI FROM K WHERE CODE='A'"), std::vector<QVariantList>{{"Ali"}});
}

TEST_F(DatasetEditingTest, RefreshRecordRereadsTheCurrentRowAndFieldSettingsSurviveAReopen)
{
    dataset.setSql("SELECT CODE, ADI FROM K");
    dataset.open();
    dataset.fieldByName("ADI").setTag(7);
    // The change bypasses the dataset, which goes on showing "Ali" until refreshRecord() reads the
    // row again by its key.
    connection.execute("UPDATE K SET ADI='Ahmet' WHERE CODE='A'");
    dataset.refreshRecord();
    EXPECT_EQ(dataset.fieldByName("ADI").asString(), "Ahmet");
    connection.execute("DELETE FROM K");
    // With the row gone there is nothing to reread, and the call must say so rather than keep
    // showing stale values.
    EXPECT_THROW(dataset.refreshRecord(), DbError);
    dataset.close();
    dataset.open();
    // The table is empty by now, but the tag belongs to the field and not to a record, so it
    // survives the close and reopen.
    EXPECT_EQ(dataset.fieldByName("ADI").tag(), 7);
}

TEST_F(DatasetEditingTest, TheBeforeOpenStepMayAssignTheConnection)
{
    db::Dataset late("qLate");
    late.setSql("SELECT CODE FROM K");
    // There is no connection yet, so opening fails. The dataset must remain usable for the second
    // attempt.
    EXPECT_THROW(late.open(), DbError);
    // This works only if open() runs beforeOpen before it looks for the connection.
    late.events.beforeOpen = [&](db::Dataset& d) { d.setConnection(&connection); };
    late.open();
    EXPECT_EQ(late.recordCount(), 1);
}

TEST(DatasetAttachedTable, WritesGoToTheTableOfTheAttachedFile)
{
    testsupport::TempFolder folder;
    db::Connection connection("DB");
    connection.setConnectionString(db::ConnectionString::jetFile(folder.filePath("K.db")));
    // The attached file is registered under the name AUTOLOG before the first statement, since the
    // CREATE TABLE already uses that name as a prefix.
    connection.setAttachedDatabases({{"AUTOLOG", "AUTOLOG.db"}});
    connection.execute("CREATE TABLE AUTOLOG.OLAY (NO INTEGER PRIMARY KEY, METIN NVARCHAR(20))");
    db::Dataset q("q");
    q.setConnection(&connection);
    q.setSql("SELECT NO, METIN FROM AUTOLOG.OLAY");
    q.open();
    q.append();
    q.fieldByName("METIN").setAsString("ilk");
    q.post();
    // NO was not assigned. Its value shows that the generated key is also read back for a table in
    // an attached file.
    EXPECT_EQ(q.fieldByName("NO").asInteger(), 1);
    EXPECT_EQ(q.keyFields(), QStringList{"NO"});
    q.edit();
    q.fieldByName("METIN").setAsString("değişti");
    q.post();
    EXPECT_EQ(connection.query("SELECT METIN FROM AUTOLOG.OLAY").rows.value(0, 0), QVariant("değişti"));
}

TEST(DatasetBaseTable, IsTheSingleTableAfterFrom)
{
    // The name is returned as written, with its schema or brackets but without the lock hint. A
    // FROM inside parentheses does not count, so the fourth query gives T and not X. A join, a
    // comma list and a derived table have no single table to write to.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"SELECT * FROM T", "T"},
        {"select A from dbo.CARI WITH(NOLOCK) where X=1", "dbo.CARI"},
        {"SELECT  * FROM [USER] WITH(NOLOCK )  WHERE ( (1=0) )", "[USER]"},
        {"SELECT (SELECT MAX(A) FROM X) AS Q FROM T ORDER BY Q", "T"},
        {"SELECT * FROM A JOIN B ON A.ID=B.ID", ""},
        {"SELECT * FROM A, B", ""},
        {"SELECT * FROM (SELECT * FROM T) Q", ""},
    };
    for (const auto& [sql, table] : cases)
        EXPECT_EQ(db::baseTableOf(sql), table) << sql;
}

TEST(DatasetSqlServerWrites, StatementsBindTheirValuesAndReadTheIdentityInTheSameBatch)
{
    db::Connection connection("DB");
    auto recording = std::make_unique<db::RecordingBackend>(db::SqlDialect::sqlServer());
    // The connection takes ownership of the backend in setBackend(). This plain pointer is kept to
    // read the recording and is valid as long as the connection holds on to the backend.
    auto* backend = recording.get();
    // Answers are picked by a piece of the statement's text. This one describes the columns of
    // CARI: ID is the key and the identity, and TOPLAM is computed.
    backend->answer("FROM sys.columns",
                    db::ResultSet::fromValues({"NAME", "PK", "IDENT", "COMPUTED"},
                                              {{"ID", 1, 1, 0}, {"ADI", 0, 0, 0}, {"TOPLAM", 0, 0, 1}}));
    backend->answer("SCOPE_IDENTITY", db::ResultSet::fromValues({"ID"}, {{QVariant(41)}}));
    db::ResultSet one;
    // Writes must report one affected row, because a count of zero would be taken as a row that
    // cannot be located.
    one.rowsAffected = 1;
    backend->answer("UPDATE", one);
    backend->answer("DELETE", one);
    backend->answer("FROM CARI", db::ResultSet::fromValues({"ID", "ADI", "TOPLAM"}, {{1, "Ali", 2}}));
    connection.setBackend(std::move(recording));
    db::Dataset q("q");
    q.setConnection(&connection);
    q.setSql("SELECT ID, ADI, TOPLAM FROM CARI WITH(NOLOCK) WHERE ID>0");
    q.open();
    // Forgets what open() sent. The list below therefore starts with the column query, which is
    // sent once for all three writes.
    backend->clearStatements();
    q.append();
    q.fieldByName("ADI").setAsString("O'Neil");
    // TOPLAM accepts a value in the dataset, but as a computed column it must stay out of the
    // INSERT, which names ADI alone.
    q.fieldByName("TOPLAM").setAsInteger(5);
    q.post();
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 41);
    q.edit();
    q.fieldByName("ADI").setAsString("Şule");
    q.post();
    q.deleteRecord();
    EXPECT_EQ(backend->statements(),
              (QStringList{db::SqlDialect::sqlServer().tableColumnsQuery("CARI"),
                           "INSERT INTO [CARI] ([ADI]) VALUES (?)\nSELECT SCOPE_IDENTITY()",
                           "UPDATE [CARI] SET [ADI]=? WHERE [ID]=?", "DELETE FROM [CARI] WHERE [ID]=?"}));
    // The column query's own parameters are skipped. The UPDATE binds the new text first and then
    // the key 41, the identity answered to the INSERT, and the DELETE binds the same key.
    EXPECT_EQ(backend->parameters().mid(1), (QList<QVariantList>{{"O'Neil"}, {"Şule", 41}, {41}}));
}

} // namespace
