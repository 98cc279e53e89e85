/*
 * Proves that date-times pass through a dataset unchanged whatever zone the machine is in,
 * including times a zone skips or repeats. Each test sets a zone, then writes through SQL or a
 * field, reads through the dataset, and compares with the text in the database. Reading the stored
 * text separately matters: a wrong conversion on writing could be undone by the same one on
 * reading, and a plain round trip would not notice.
 */
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/text/WallClock.h"
#include "support/TempFolder.h"
#include "support/ZoneScope.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using text::wallClock;

// Date-times are wall-clock values: whatever the machine's zone, a stored
// value reads back, shows and is written back as it was stored.
class DatasetWallClockTest : public ::testing::Test
{
protected:
    // The statement is set here but not opened, because each test first has to choose its zone and
    // most add their own rows.
    void SetUp() override
    {
        QDir(folder.path()).mkpath("DB");
        connection.setConnectionString(db::ConnectionString::jetFile(folder.filePath("DB/K.db")));
        // BIT is the name of a DATETIME column here, not the type.
        connection.execute(
            "CREATE TABLE R (ID INT PRIMARY KEY, NOTE NVARCHAR(20), BAS DATETIME, BIT DATETIME)");
        dataset.setConnection(&connection);
        dataset.setSql("SELECT * FROM R ORDER BY ID");
    }

    // Returns the column as the database holds it. Joining it with '' makes the result a text
    // expression, so no date-time conversion comes between the stored value and the comparison.
    QString storedText(const char* column, int id)
    {
        return connection.query(QStringLiteral("SELECT %1 || '' FROM R WHERE ID=%2").arg(column).arg(id))
            .rows.value(0, 0)
            .toString();
    }

    // Destruction runs upwards from the dataset to the connection and then to the folder.
    testsupport::TempFolder folder;
    db::Connection connection{"DB"};
    db::Dataset dataset{"qR"};
};

// The reservation of a spring-forward night: 02:15 to 02:45 does not exist
// as local time in New York on 10 March 2024.
TEST_F(DatasetWallClockTest, AReservationInsideTheSpringForwardHourOpensAndSavesUnchanged)
{
    // Named, so that the object lives to the end of the test; an unnamed temporary would be gone
    // after this statement.
    const testsupport::ZoneScope zone("America/New_York");
    connection.execute("INSERT INTO R VALUES (1,'a','2024-03-10 02:15:00.000','2024-03-10 02:45:00.000')");
    dataset.open();
    EXPECT_EQ(dataset.fieldByName("BAS").asDateTime(), wallClock(QDate(2024, 3, 10), QTime(2, 15)));
    EXPECT_EQ(dataset.fieldByName("BIT").asString(), "10.03.2024 02:45:00");

    // Only NOTE changes, yet the post must not shift the two date-times of the same record.
    dataset.edit();
    dataset.fieldByName("NOTE").setAsString("b");
    dataset.post();
    EXPECT_EQ(storedText("BAS", 1), "2024-03-10 02:15:00.000");
    EXPECT_EQ(storedText("BIT", 1), "2024-03-10 02:45:00.000");
}

// In New York clocks jump from 02:00 to 03:00 that night, so 45 minutes after 01:30 local time
// would read 03:15. Wall-clock arithmetic has no jump and gives 02:15.
TEST_F(DatasetWallClockTest, HalfPastOnePlusFortyFiveMinutesIsStoredAndReadAsQuarterPastTwo)
{
    const testsupport::ZoneScope zone("America/New_York");
    dataset.open();
    const QDateTime start = wallClock(QDate(2024, 3, 10), QTime(1, 30));
    dataset.append();
    dataset.fieldByName("ID").setAsInteger(2);
    dataset.fieldByName("BAS").setAsDateTime(start);
    dataset.fieldByName("BIT").setAsDateTime(start.addSecs(45 * 60));
    dataset.post();
    EXPECT_EQ(storedText("BIT", 2), "2024-03-10 02:15:00.000");
    // Reopening makes the value come from the database instead of from the buffer that was just
    // posted.
    dataset.close();
    dataset.open();
    EXPECT_EQ(dataset.fieldByName("BIT").asDateTime(), wallClock(QDate(2024, 3, 10), QTime(2, 15)));
}

// A local value given by a caller (the machine's clock) is held as the date
// and time it shows.
TEST_F(DatasetWallClockTest, ALocalValueIsHeldAsTheDateAndTimeItShows)
{
    const testsupport::ZoneScope zone("Europe/Istanbul");
    dataset.open();
    dataset.append();
    dataset.fieldByName("ID").setAsInteger(3);
    // This constructor makes a local time, unlike wallClock(); the field must keep 23:30 and not
    // convert it to another zone.
    dataset.fieldByName("BAS").setAsDateTime(QDateTime(QDate(2024, 7, 1), QTime(23, 30)));
    EXPECT_EQ(dataset.fieldByName("BAS").asDateTime(), wallClock(QDate(2024, 7, 1), QTime(23, 30)));
    dataset.post();
    EXPECT_EQ(storedText("BAS", 3), "2024-07-01 23:30:00.000");
}

// Literal -> stored text -> dataset field -> written back, near both changes
// of the zones the suite runs in.
TEST_F(DatasetWallClockTest, ValuesNearDaylightSavingChangesRoundTrip)
{
    // The New York times stand on and beside the edges of the skipped hour in March and the
    // repeated hour in November, since an error there shifts a value by an hour.
    const struct
    {
        const char* zone;
        QDateTime value;
    } cases[] = {
        {"America/New_York", wallClock(QDate(2024, 3, 10), QTime(1, 59, 59))},
        {"America/New_York", wallClock(QDate(2024, 3, 10), QTime(2, 0))},
        {"America/New_York", wallClock(QDate(2024, 3, 10), QTime(2, 30))},
        {"America/New_York", wallClock(QDate(2024, 3, 10), QTime(2, 59, 59))},
        {"America/New_York", wallClock(QDate(2024, 3, 10), QTime(3, 0))},
        {"America/New_York", wallClock(QDate(2024, 11, 3), QTime(0, 59, 59))},
        {"America/New_York", wallClock(QDate(2024, 11, 3), QTime(1, 0))},
        {"America/New_York", wallClock(QDate(2024, 11, 3), QTime(1, 30))},
        {"America/New_York", wallClock(QDate(2024, 11, 3), QTime(2, 0))},
        {"Europe/Istanbul", wallClock(QDate(2016, 3, 27), QTime(3, 30))}, // its last spring change
        {"Europe/Istanbul", wallClock(QDate(2015, 10, 25), QTime(3, 30))},
        {"Europe/Istanbul", wallClock(QDate(2024, 3, 31), QTime(3, 30))},
    };
    int id = 10;
    for (const auto& c : cases) {
        // Adds zone and value to a failure message, as the assertions below look the same for each
        // case.
        SCOPED_TRACE(std::string(c.zone) + " " + c.value.toString("yyyy-MM-dd HH:mm:ss").toStdString());
        const testsupport::ZoneScope zone(c.zone);
        // Each case gets its own record, so none can read the value of an earlier one.
        ++id;
        connection.execute(QStringLiteral("INSERT INTO R (ID,BAS) VALUES (%1,%2)")
                               .arg(id)
                               .arg(db::SqlDialect::sqlite().dateTimeLiteral(c.value)));
        // Narrowing the query to this ID makes the new record the current one right after open().
        dataset.setSql(QStringLiteral("SELECT * FROM R WHERE ID=%1").arg(id));
        dataset.open();
        EXPECT_EQ(dataset.fieldByName("BAS").asDateTime(), c.value);
        EXPECT_EQ(dataset.fieldByName("BAS").asString(), c.value.toString("dd.MM.yyyy HH:mm:ss"));
        dataset.edit();
        // Hands the value just read to a second column, so reading and writing are both covered by
        // comparing BIT with the input.
        dataset.fieldByName("BIT").setValue(dataset.fieldByName("BAS").value());
        dataset.post();
        // The stored form includes milliseconds, which the displayed form leaves out.
        EXPECT_EQ(storedText("BIT", id), c.value.toString("yyyy-MM-dd HH:mm:ss.zzz"));
        dataset.close();
    }
}

} // namespace
