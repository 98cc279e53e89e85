/*
 * Checks events in a plain in-memory storage, in a storage that writes through to a SQLite table,
 * and as the source of due reminders. The table tests post through one storage, look at the raw
 * rows by SQL, and then load a second storage over a fresh dataset, so a value has to survive the
 * table and not just sit in memory. Expected times are built by at(), which gives both sides of a
 * comparison the same wall-clock form.
 */
#include "platform/scheduler/SchedulerStorage.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/scheduler/DatasetStorage.h"
#include "platform/scheduler/Reminders.h"
#include "support/TempFolder.h"
#include "support/ZoneScope.h"

#include <QDir>
#include <QSignalSpy>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

namespace {

using scheduler::Event;
using scheduler::wallClock;

// The text is parsed as local time and then passed through wallClock, on whose result addSecs
// counts straight across a clock change. A text that does not fit the pattern parses to an invalid
// date-time, so keep the cases in exactly this form.
QDateTime at(const char* text)
{
    return wallClock(QDateTime::fromString(QLatin1String(text), QStringLiteral("yyyy-MM-dd HH:mm")));
}

TEST(SchedulerStorage, PostingGivesNewEventsIdsUpdatesStoredOnesAndDeleteRemoves)
{
    scheduler::SchedulerStorage storage;
    QSignalSpy changed(&storage, &scheduler::SchedulerStorage::changed);
    Event first = storage.createEvent();
    first.subject = QStringLiteral("Toplantı");
    // postEvent writes the new id into its argument and returns the storage's own object, which is
    // a different one: later changes to first do not reach the storage.
    Event& stored = storage.postEvent(first);
    EXPECT_FALSE(first.isNew());
    EXPECT_EQ(stored.id, first.id);
    EXPECT_NE(&stored, &first);

    // The reference stored is read again after this second post, so the test also relies on
    // earlier references staying valid while the storage grows.
    Event second = storage.createEvent();
    storage.postEvent(second);
    EXPECT_NE(second.id, first.id);

    // A copy of a stored event posts over it.
    Event copy = stored;
    copy.subject = QStringLiteral("Değişti");
    storage.postEvent(copy);
    EXPECT_EQ(storage.eventCount(), 2);
    EXPECT_EQ(storage.findEvent(first.id)->subject, "Değişti");

    // The argument is a local copy, so the stored event has to be found by its id and not by its
    // address.
    storage.deleteEvent(copy);
    EXPECT_EQ(storage.eventCount(), 1);
    EXPECT_EQ(storage.findEvent(first.id), nullptr);
    // Two new posts, one update and one delete make four signals; createEvent sends none.
    EXPECT_EQ(changed.count(), 4);
    storage.deleteEvent(storage.createEvent()); // a new event is not stored: nothing happens
    EXPECT_EQ(changed.count(), 4);
}

TEST(SchedulerEvent, OverlapsOnlyWhenTheTimesCrossAndResourcesCompareAsText)
{
    Event a;
    a.start = at("2026-05-01 10:00");
    a.finish = at("2026-05-01 11:00");
    a.resourceIds = {1, QStringLiteral("7")};
    // Both ends are exclusive: 09:00 to 10:00 stops where a starts and does not overlap, while
    // 09:30 to 10:01 shares one minute and does.
    const struct
    {
        const char* name;
        const char* start;
        const char* finish;
        bool overlaps;
    } cases[] = {
        {"inside", "2026-05-01 10:15", "2026-05-01 10:45", true},
        {"across the start", "2026-05-01 09:30", "2026-05-01 10:01", true},
        {"touching the finish", "2026-05-01 11:00", "2026-05-01 12:00", false},
        {"touching the start", "2026-05-01 09:00", "2026-05-01 10:00", false},
        {"around", "2026-05-01 08:00", "2026-05-01 12:00", true},
        {"another day", "2026-05-02 10:00", "2026-05-02 11:00", false},
    };
    // Each pair is asked in both directions, since the answer must not depend on which event is
    // the receiver.
    for (const auto& c : cases) {
        Event b;
        b.start = at(c.start);
        b.finish = at(c.finish);
        EXPECT_EQ(a.overlaps(b), c.overlaps) << c.name;
        EXPECT_EQ(b.overlaps(a), c.overlaps) << c.name;
    }
    Event other;
    other.resourceIds = {QStringLiteral("7")};
    EXPECT_TRUE(a.sharesResourceWith(other));
    other.resourceIds = {2};
    EXPECT_FALSE(a.sharesResourceWith(other));
    // Custom field names are matched without regard to case, and a field that was never set reads
    // as a null value, not as an error.
    a.setCustomField(QStringLiteral("FirmaId"), 12);
    EXPECT_EQ(a.customField(QStringLiteral("FIRMAID")), 12);
    EXPECT_TRUE(a.customField(QStringLiteral("ProjeId")).isNull());
}

// An events table on a SQLite file and a storage over it.
class DatasetStorageTest : public ::testing::Test
{
protected:
    // SQLite creates a missing database file but not its folder, so DB has to be made first. The
    // ids come from the table's AUTOINCREMENT column and begin at 1 in each test's new file.
    void SetUp() override
    {
        QDir(folder.path()).mkpath(QStringLiteral("DB"));
        connection.setConnectionString(
            db::ConnectionString::jetFile(folder.filePath(QStringLiteral("DB/K.db"))));
        connection.execute(QStringLiteral(
            "CREATE TABLE TAKVIM (ID INTEGER PRIMARY KEY AUTOINCREMENT, BASLAMA DATETIME, BITIS DATETIME, "
            "KONU NVARCHAR(100), YER NVARCHAR(50), KAYNAKLAR NVARCHAR(100), TAMAMLANDI INT, "
            "ANIMSAT BIT, ANIMSATDK INT, ANIMSATZAMAN DATETIME, FIRMAID INT, PROJEID INT)"));
    }

    // Ties event members to table columns. The writing and the rereading storage share this map,
    // so a wrong column shows up only in the tests that also look at the raw rows.
    static scheduler::EventFieldMap fieldMap()
    {
        scheduler::EventFieldMap map;
        map.id = QStringLiteral("ID");
        map.start = QStringLiteral("BASLAMA");
        map.finish = QStringLiteral("BITIS");
        map.subject = QStringLiteral("KONU");
        map.location = QStringLiteral("YER");
        map.resourceIds = QStringLiteral("KAYNAKLAR");
        map.taskComplete = QStringLiteral("TAMAMLANDI");
        map.reminder = QStringLiteral("ANIMSAT");
        map.reminderMinutes = QStringLiteral("ANIMSATDK");
        map.reminderDate = QStringLiteral("ANIMSATZAMAN");
        // Each pair gives the name used with customField first and the column second.
        map.customFields = {{QStringLiteral("FirmaId"), QStringLiteral("FIRMAID")},
                            {QStringLiteral("ProjeId"), QStringLiteral("PROJEID")}};
        return map;
    }

    // A fresh dataset and storage: what another run of the program reads.
    std::unique_ptr<scheduler::DatasetStorage> reopened()
    {
        // The dataset is kept in the fixture because the returned storage works on it. Another
        // call replaces it, so let go of the earlier storage first.
        rereadDataset = std::make_unique<db::Dataset>(QStringLiteral("tTakvim2"));
        rereadDataset->setConnection(&connection);
        // Ordering by ID makes eventAt(i) follow the order in which the events were posted.
        rereadDataset->setSql(QStringLiteral("SELECT * FROM TAKVIM ORDER BY ID"));
        auto storage = std::make_unique<scheduler::DatasetStorage>(*rereadDataset, fieldMap());
        storage->load();
        return storage;
    }

    // Reads past the storages, straight from the connection. The columns text goes into the SELECT
    // as it is, so expressions such as substr(...) work too. Values are joined with a bar and NULL
    // becomes empty text: FIRMAID 12 with no PROJEID gives "12|".
    QStringList rows(const QString& columns)
    {
        QStringList out;
        const db::ResultSet result = connection.query("SELECT " + columns + " FROM TAKVIM ORDER BY ID");
        for (const auto& row : result.rows) {
            QStringList values;
            for (int i = 0; i < result.columns.size(); ++i)
                values << row[i].toString();
            out << values.join(u'|');
        }
        return out;
    }

    // Members are destroyed in reverse order: the dataset goes before the connection it uses, and
    // the connection before the folder that holds its file.
    testsupport::TempFolder folder;
    db::Connection connection{"DB"};
    std::unique_ptr<db::Dataset> rereadDataset;
};

TEST_F(DatasetStorageTest, EventsRoundTripThroughTheTableWithJoinedResourcesAndCustomFields)
{
    db::Dataset dataset(QStringLiteral("tTakvim"));
    dataset.setConnection(&connection);
    dataset.setSql(QStringLiteral("SELECT * FROM TAKVIM ORDER BY ID"));
    scheduler::DatasetStorage storage(dataset, fieldMap());
    storage.load();
    EXPECT_EQ(storage.eventCount(), 0);

    Event event = storage.createEvent();
    event.start = at("2026-05-01 10:00");
    event.finish = at("2026-05-01 10:45");
    event.subject = QStringLiteral("Ayşe Işık");
    event.location = QStringLiteral("204");
    event.resourceIds = {3, 5};
    event.setCustomField(QStringLiteral("FirmaId"), 12);
    storage.postEvent(event);
    // The id the table assigned has come back into the caller's event. In the row below, resources
    // 3 and 5 share one column as "3;5", and the unset PROJEID leaves the last place empty.
    EXPECT_EQ(event.id.toInt(), 1);
    EXPECT_EQ(rows("KONU, YER, KAYNAKLAR, FIRMAID, PROJEID"), QStringList({"Ayşe Işık|204|3;5|12|"}));

    // Here the storage's own object is changed and posted; a single row in the result shows an
    // update, not a second insert.
    Event& stored = *storage.findEvent(event.id);
    stored.taskComplete = 100;
    storage.postEvent(stored);
    EXPECT_EQ(rows("TAMAMLANDI"), QStringList({"100"}));

    auto again = reopened();
    ASSERT_EQ(again->eventCount(), 1);
    const Event& read = again->eventAt(0);
    EXPECT_EQ(read.start, event.start);
    EXPECT_EQ(read.finish, event.finish);
    EXPECT_EQ(read.resourceIds, QVariantList({3LL, 5LL}));
    EXPECT_EQ(read.customField(QStringLiteral("FirmaId")).toInt(), 12);
    EXPECT_TRUE(read.customField(QStringLiteral("ProjeId")).isNull());
    EXPECT_EQ(read.taskComplete, 100);

    // Deleting through the reloaded storage must remove the table row as well, not just the loaded
    // event.
    again->deleteEvent(again->eventAt(0));
    EXPECT_TRUE(rows("ID").isEmpty());
}

using testsupport::ZoneScope;

TEST_F(DatasetStorageTest, ADaylightSavingDayMovesNoStoredOrComputedTime)
{
    // Needs a name: an unnamed temporary would end with this statement and not last for the whole
    // test.
    const ZoneScope zone("America/New_York");
    // The zone is in force: the clocks go forward at 02:00 on 8 March 2026.
    ASSERT_EQ(QDateTime(QDate(2026, 3, 8), QTime(1, 0)).offsetFromUtc(), -5 * 3600);
    // Without these two offsets the test could pass in a zone that has no clock change on that day
    // and so prove nothing.
    ASSERT_EQ(QDateTime(QDate(2026, 3, 8), QTime(4, 0)).offsetFromUtc(), -4 * 3600);

    db::Dataset dataset(QStringLiteral("tTakvim"));
    dataset.setConnection(&connection);
    dataset.setSql(QStringLiteral("SELECT * FROM TAKVIM ORDER BY ID"));
    scheduler::DatasetStorage storage(dataset, fieldMap());
    storage.load();
    const struct
    {
        const char* start;
        int minutes;
        const char* finish;
    } cases[] = {
        {"2026-03-08 01:30", 120, "2026-03-08 03:30"}, // across the spring change
        {"2026-11-01 00:30", 90, "2026-11-01 02:00"},  // across the autumn change
        {"2026-03-07 23:30", 45, "2026-03-08 00:15"},  // across midnight
    };
    for (const auto& c : cases) {
        Event event = storage.createEvent();
        event.start = at(c.start);
        // Counted in real New York time, 120 minutes from 01:30 would read 04:30 in spring, and 90
        // minutes from 00:30 would read 01:00 in autumn. Wall-clock times must give 03:30 and
        // 02:00.
        event.finish = event.start.addSecs(c.minutes * 60);
        EXPECT_EQ(event.finish, at(c.finish)) << c.start;
        storage.postEvent(event);
    }
    // The first 16 characters reach as far as the minutes, so the comparison does not depend on
    // how seconds are written. Rows come in posting order, not by date.
    EXPECT_EQ(rows("substr(BASLAMA,1,16), substr(BITIS,1,16)"),
              QStringList({"2026-03-08 01:30|2026-03-08 03:30", "2026-11-01 00:30|2026-11-01 02:00",
                           "2026-03-07 23:30|2026-03-08 00:15"}));
    auto again = reopened();
    ASSERT_EQ(again->eventCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(again->eventAt(i).start, at(cases[i].start)) << i;
        EXPECT_EQ(again->eventAt(i).finish, at(cases[i].finish)) << i;
    }
}

TEST(Reminders, DueRemindersAreFoundDismissedAndSnoozedThroughTheStorage)
{
    scheduler::SchedulerStorage storage;
    // A reminder falls due at its start less the minutes: 10:00 for "due now", 09:00 for "overdue"
    // and 10:45 for "later". The last event has its flag off and must not appear at all.
    const struct
    {
        const char* subject;
        const char* start;
        bool reminder;
        int minutes;
    } events[] = {
        {"due now", "2026-05-01 10:15", true, 15},
        {"overdue", "2026-05-01 09:00", true, 0},
        {"later", "2026-05-01 11:00", true, 15},
        {"no reminder", "2026-05-01 08:00", false, 15},
    };
    for (const auto& e : events) {
        Event event = storage.createEvent();
        event.subject = QLatin1String(e.subject);
        event.start = at(e.start);
        event.finish = event.start.addSecs(3600);
        event.reminder = e.reminder;
        event.reminderMinutesBeforeStart = e.minutes;
        storage.postEvent(event);
    }
    const QDateTime now = at("2026-05-01 10:00");
    scheduler::Reminders reminders(storage);
    // At 10:00 two are due, and "overdue" comes first although it was posted second.
    reminders.refresh(now);
    ASSERT_EQ(reminders.items().size(), 2);
    EXPECT_EQ(reminders.items().at(0).event->subject, "overdue");
    EXPECT_EQ(reminders.items().at(1).event->subject, "due now");

    // Created after the posts above, so that those are not counted.
    QSignalSpy changed(&storage, &scheduler::SchedulerStorage::changed);
    // Item 0 is "overdue", now put off until 10:30. That leaves one due at 10:00, two at 10:30 and
    // three at 10:45.
    reminders.snooze(0, 30, now);
    EXPECT_EQ(reminders.dueAt(now).size(), 1);
    EXPECT_EQ(reminders.dueAt(now.addSecs(30 * 60)).size(), 2); // the snoozed one is back
    EXPECT_EQ(reminders.dueAt(now.addSecs(45 * 60)).size(), 3); // and "later" falls due
    // Item numbers refer to the last refresh. With "overdue" snoozed, item 0 is now "due now",
    // which is event 0 of the storage.
    reminders.refresh(now);
    reminders.dismiss(0);
    EXPECT_FALSE(storage.eventAt(0).reminder);
    // By 11:00 both the snoozed reminder and "later" are due, so dismissAll has two to clear.
    reminders.refresh(now.addSecs(3600));
    reminders.dismissAll();
    EXPECT_TRUE(reminders.dueAt(now.addDays(1)).isEmpty());
    // One signal for the snooze, one for the single dismissal and two for dismissAll.
    EXPECT_EQ(changed.count(), 4);
}

} // namespace
