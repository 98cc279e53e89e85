/*
 * Pins the SQL text that the SQL Server dialect builds for days, times and date comparisons, and
 * checks the SQLite counterparts by the rows they pick. SQL Server is compared as text only, so no
 * server is needed. For SQLite the fixture fills a new table in a temporary database file before
 * each test, and ids() turns a condition into the matching row numbers. The expected lists
 * therefore depend on the rows inserted in SetUp: a changed row changes several tests.
 */
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/sql/SqlDialect.h"
#include "support/TempFolder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using db::SqlDialect;

TEST(DialectDateTextTest, SqlServerTexts)
{
    const SqlDialect& ms = SqlDialect::sqlServer();
    // Style 121 writes 2024-03-02 10:30:00.000, so ten characters keep just the day.
    EXPECT_EQ(ms.dayText("TARIH"), "CONVERT(NVARCHAR(10),TARIH,121)");
    EXPECT_EQ(ms.hourMinuteText("SAAT"), "SUBSTRING(CONVERT(NVARCHAR(10),SAAT,8),1,5)");
    EXPECT_EQ(ms.comparableDateTime("GIRIS"), "GIRIS");
    // On SQL Server both a column and a literal pass through unchanged.
    EXPECT_EQ(ms.comparableDateTime(ms.dateLiteral(QDate(2024, 3, 2))), "'2024-03-02'");
}

// The SQLite forms run against stored texts in every form the program writes.
class SqliteDateTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SQLite creates a missing database file but not a missing folder, so DB has to exist
        // first.
        QDir(folder.path()).mkpath("DB");
        connection.setConnectionString(db::ConnectionString::jetFile(folder.filePath("DB/K.db")));
        connection.execute("CREATE TABLE T (ID INT, TS DATETIME, TM TIME)");
        // Rows 1, 3 and 4 are the same midnight in three written forms. Row 2 is later that day,
        // row 5 the next midnight, row 7 the last millisecond before, and row 6 is NULL, which no
        // comparison picks.
        connection.execute("INSERT INTO T VALUES (1,'2024-03-02 00:00:00.000','09:05:07'), "
                           "(2,'2024-03-02 10:30:00.000','23:59:00'), (3,'2024-03-02 00:00:00',NULL), "
                           "(4,'2024-03-02',NULL), (5,'2024-03-03 00:00:00.000',NULL), (6,NULL,NULL), "
                           "(7,'2024-03-01 23:59:59.999',NULL)");
        // Row 8 is bound as a value, so it is stored in the form the connection itself writes.
        connection.execute("INSERT INTO T (ID,TS) VALUES (8,?)", {QDateTime(QDate(2024, 3, 2), QTime(0, 0))});
    }

    // The condition goes into the statement as it stands; the ORDER BY makes the list comparable
    // with a fixed one.
    QList<int> ids(const QString& condition)
    {
        QList<int> out;
        for (const auto& row : connection.query("SELECT ID FROM T WHERE " + condition + " ORDER BY ID").rows)
            out << row[0].toInt();
        return out;
    }

    const SqlDialect& lite = SqlDialect::sqlite();
    testsupport::TempFolder folder;
    db::Connection connection{"DB"};
};

TEST_F(SqliteDateTextTest, DayAndHourMinuteTexts)
{
    EXPECT_EQ(ids(lite.dayText("TS") + "=" + lite.dateLiteral(QDate(2024, 3, 2))),
              (QList<int>{1, 2, 3, 4, 8}));
    // Row 7 at 23:59:59.999 counts as 2024-03-01 and is in; row 5 is already 2024-03-03 and is
    // out.
    EXPECT_EQ(ids(lite.dayText("TS") + " BETWEEN '2024-03-01' AND '2024-03-02'"),
              (QList<int>{1, 2, 3, 4, 7, 8}));
    EXPECT_EQ(ids(lite.hourMinuteText("TS") + "='10:30'"), (QList<int>{2}));
    EXPECT_EQ(ids(lite.hourMinuteText("TM") + "='09:05'"), (QList<int>{1}));
    EXPECT_EQ(ids(lite.hourMinuteText("TM") + ">'12:00'"), (QList<int>{2}));
}

// SQL Server reads a day literal as its midnight: equality picks midnight
// rows only, a two-day BETWEEN takes the whole first day and the second's midnight.
TEST_F(SqliteDateTextTest, DateTimeComparedWithADayLiteralPicksSqlServerRows)
{
    auto day = [&](int d) { return lite.comparableDateTime(lite.dateLiteral(QDate(2024, 3, d))); };
    const QString ts = lite.comparableDateTime("TS");
    EXPECT_EQ(ids(ts + "=" + day(2)), (QList<int>{1, 3, 4, 8}));
    EXPECT_EQ(ids(ts + ">" + day(2)), (QList<int>{2, 5}));
    EXPECT_EQ(ids(ts + "<" + day(2)), (QList<int>{7}));
    // Row 2, at 10:30 on the second day, is missing here although the BETWEEN on dayText takes it.
    EXPECT_EQ(ids(ts + " BETWEEN " + day(1) + " AND " + day(2)), (QList<int>{1, 3, 4, 7, 8}));
}

} // namespace
