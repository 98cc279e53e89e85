/*
 * Checks the basic contract of a dataset: how declared column types become field kinds, how values
 * and nulls read back, how the cursor behaves at both ends, and which mistakes raise errors. Most
 * tests run real statements against a database file made by the fixture. The last one swaps in a
 * scripted backend that answers by text fragments and records what it was sent, so statements can
 * be checked without a database. In both cases the dataset needs a connection and a statement
 * before open(), and navigation needs an open dataset.
 */
#include "platform/db/dataset/Dataset.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DbError.h"
#include "platform/db/backends/RecordingBackend.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/text/WallClock.h"
#include "support/TempFolder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using db::FieldKind;

// Provides table T with two records: the first has a value in every column, the second has nulls
// everywhere but in ID.
class DatasetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The directory must exist before the connection creates its file in it.
        QDir(folder.path()).mkpath("DB");
        connection.setConnectionString(db::ConnectionString::jetFile(folder.filePath("DB/K.db")));
        // Each column is declared with a different type, so that each stands for one field kind.
        connection.execute(
            "CREATE TABLE T (ID INTEGER PRIMARY KEY AUTOINCREMENT, S SMALLINT, I INT, W TINYINT, B BIT, F "
            "FLOAT, "
            "M MONEY, D DECIMAL(18,2), DT DATE, TM TIME, TS DATETIME, L BIGINT, N NVARCHAR(20), X NTEXT)");
        connection.execute("INSERT INTO T (S,I,W,B,F,M,D,DT,TM,TS,L,N,X) VALUES "
                           "(1,2,3,1,1.5,2.25,3.5,'2024-03-14','09:05:07','2024-03-14 15:30:00',9000000000,"
                           "'Şişli','uzun')");
        // Naming just S leaves the other columns null, while ID is assigned automatically as 2.
        connection.execute("INSERT INTO T (S) VALUES (NULL)");
        dataset.setConnection(&connection);
    }

    // The dataset is declared last and so destroyed first, while its connection is still there.
    testsupport::TempFolder folder;
    db::Connection connection{"DB"};
    db::Dataset dataset{"q"};
};

// The kind comes from the declaration, not from the stored value: S, I, W and L all hold whole
// numbers but report four different kinds.
TEST_F(DatasetTest, FieldKindsComeFromTheDeclaredTypes)
{
    dataset.setSql("SELECT * FROM T ORDER BY ID");
    dataset.open();
    const std::vector<std::pair<const char*, FieldKind>> expected = {
        {"ID", FieldKind::AutoInc}, {"S", FieldKind::SmallInt},  {"I", FieldKind::Integer},
        {"W", FieldKind::Word},     {"B", FieldKind::Boolean},   {"F", FieldKind::Float},
        {"M", FieldKind::Currency}, {"D", FieldKind::BCD},       {"DT", FieldKind::Date},
        {"TM", FieldKind::Time},    {"TS", FieldKind::DateTime}, {"L", FieldKind::LargeInt},
        {"N", FieldKind::String},   {"X", FieldKind::Memo}};
    for (const auto& [name, kind] : expected)
        EXPECT_EQ(dataset.fieldByName(name).kind(), kind) << name;
    // The lower-case name finds N, and the size is the 20 of NVARCHAR(20).
    EXPECT_EQ(dataset.fieldByName("n").size(), 20);
    // The second number of DECIMAL(18,2) is the scale.
    EXPECT_EQ(dataset.fieldByName("D").scale(), 2);
}

// Display texts use day.month.year and a decimal comma, so 1.5 shows as "1,5". Nulls read as
// neutral values, which means a caller who must tell null from 0 or false has to ask isNull().
TEST_F(DatasetTest, ValuesNullsAndDisplayTexts)
{
    dataset.setSql("SELECT * FROM T ORDER BY ID");
    dataset.open();
    EXPECT_TRUE(dataset.fieldByName("B").asBoolean());
    EXPECT_EQ(dataset.fieldByName("DT").asDate(), QDate(2024, 3, 14));
    EXPECT_EQ(dataset.fieldByName("TS").asDateTime(), text::wallClock(QDate(2024, 3, 14), QTime(15, 30)));
    EXPECT_EQ(dataset.fieldByName("TS").displayText(), "14.03.2024 15:30:00");
    EXPECT_EQ(dataset.fieldByName("TM").displayText(), "09:05:07");
    EXPECT_EQ(dataset.fieldByName("F").displayText(), "1,5");
    // 9000000000 is beyond the 32-bit limit of 2147483647, so a narrower read on the way would
    // change it.
    EXPECT_EQ(dataset.fieldByName("L").asLargeInt(), 9000000000LL);
    EXPECT_EQ(dataset.fieldByName("N").asString(), "Şişli");
    dataset.next();
    for (const char* name : {"S", "I", "B", "F", "DT", "TS", "N"}) {
        EXPECT_TRUE(dataset.fieldByName(name).isNull()) << name;
        EXPECT_EQ(dataset.fieldByName(name).asString(), "") << name;
    }
    EXPECT_EQ(dataset.fieldByName("I").asInteger(), 0);
    EXPECT_FALSE(dataset.fieldByName("B").asBoolean());
}

// Reaching the last record is not yet the end: eof() turns true only when next() finds nothing
// further, and the cursor then stays on record 2. bof() mirrors this for prior(), except that it
// is also true right after open().
TEST_F(DatasetTest, CursorWalksTheBufferedRecords)
{
    dataset.setSql("SELECT ID FROM T ORDER BY ID");
    dataset.open();
    EXPECT_EQ(dataset.recordCount(), 2);
    EXPECT_TRUE(dataset.bof());
    EXPECT_FALSE(dataset.eof());
    EXPECT_EQ(dataset.recNo(), 1);
    const qint64 firstId = dataset.recordId();
    dataset.next();
    EXPECT_EQ(dataset.recNo(), 2);
    dataset.next();
    EXPECT_TRUE(dataset.eof());
    EXPECT_EQ(dataset.recNo(), 2);
    dataset.prior();
    // The first prior() moves from record 2 to record 1; the second has nowhere to go and sets
    // bof().
    dataset.prior();
    EXPECT_TRUE(dataset.bof());
    EXPECT_EQ(dataset.recordId(), firstId);
    dataset.last();
    EXPECT_EQ(dataset.fieldByName("ID").asInteger(), 2);
    dataset.setRecNo(1);
    EXPECT_EQ(dataset.fieldByName("ID").asInteger(), 1);

    dataset.setSql("SELECT ID FROM T WHERE 1=0");
    dataset.open();
    EXPECT_TRUE(dataset.isEmpty());
    // An empty result is at both ends at once, and recNo() is 0 instead of 1.
    EXPECT_TRUE(dataset.eof() && dataset.bof());
    EXPECT_EQ(dataset.recNo(), 0);
    // The columns are known even without records, so the lookup succeeds and the field reads as
    // null.
    EXPECT_TRUE(dataset.fieldByName("ID").isNull());
}

TEST_F(DatasetTest, MissingFieldsAndClosedDatasetsAreErrors)
{
    dataset.setSql("SELECT ID FROM T");
    // Moving the cursor before open() is an error, not a silent no-op.
    EXPECT_THROW(dataset.next(), db::DbError);
    dataset.open();
    try {
        dataset.fieldByName("NOPE");
        FAIL();
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::DbErrorKind::MissingColumn);
        // The message names both the field and the dataset, which is what helps to find the faulty
        // call.
        EXPECT_TRUE(e.text().contains("NOPE") && e.text().contains("q"));
    }
    dataset.setSql("SELECT NOPE FROM T");
    EXPECT_THROW(dataset.open(), db::DbError);
    // A failed open() leaves the dataset closed, although it was open with the previous statement.
    EXPECT_FALSE(dataset.isActive());
}

// Replies are chosen by a fragment found in the statement. Statements that fail or have no
// scripted reply are recorded too.
TEST(RecordingDatasetTest, AnswersFromTheScriptAndRecordsTheTexts)
{
    db::Connection connection("DB");
    auto recording = std::make_unique<db::RecordingBackend>(db::SqlDialect::sqlServer());
    // The plain pointer is taken before ownership moves to the connection, and is usable as long
    // as the connection keeps the backend.
    auto* backend = recording.get();
    backend->answer("FROM USERD",
                    db::ResultSet::fromValues({"KODU", "YETKI"}, {{"A", 1}, {"B", QVariant()}}));
    backend->fail("FROM NOPE", db::DbError(db::DbErrorKind::Connection, "Bağlantı kesildi", "08S01"));
    connection.setBackend(std::move(recording));
    db::Dataset q("q");
    q.setConnection(&connection);
    q.setSql("SELECT KODU,YETKI FROM USERD WITH(NOLOCK)");
    q.open();
    EXPECT_EQ(q.recordCount(), 2);
    // The scripted values carry no declared types, so the kind follows from the value 1 in the
    // first row.
    EXPECT_EQ(q.fieldByName("YETKI").kind(), FieldKind::Integer);
    q.next();
    EXPECT_TRUE(q.fieldByName("YETKI").isNull());
    // A statement without a scripted reply counts as having changed no rows.
    EXPECT_EQ(connection.execute("DELETE FROM X"), 0);
    q.setSql("SELECT * FROM NOPE");
    EXPECT_THROW(q.open(), db::DbError);
    EXPECT_EQ(backend->statements(), (QStringList{"SELECT KODU,YETKI FROM USERD WITH(NOLOCK)",
                                                  "DELETE FROM X", "SELECT * FROM NOPE"}));
    // Three statements share one opening of the backend.
    EXPECT_EQ(backend->openCount(), 1);
}

} // namespace
