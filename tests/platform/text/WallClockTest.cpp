/*
 * Checks that date and time values keep the digits they were written with, whatever the zone's
 * clock changes do. Such a value is a QDateTime marked as UTC, so parsing, arithmetic and
 * comparison meet no gap or repeated hour. The tests set a zone through ZoneScope, read or compute
 * values under it, and compare them with the expected digits. The conversion to and from real UTC
 * is where the zone's offset comes in.
 */
#include "platform/text/WallClock.h"
#include "support/ZoneScope.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

using text::wallClock;

// Inside New York's spring-forward hour no local time exists; wall-clock
// values read from text exist there as everywhere.
TEST(WallClock, TextsReadAsTheDateAndTimeTheyShow)
{
    const testsupport::ZoneScope zone("America/New_York");
    // 02:15 falls in the hour New York skipped on this day, so a reading as local time could not
    // keep it.
    const QDateTime quarterPastTwo = wallClock(QDate(2024, 3, 10), QTime(2, 15));
    const struct
    {
        const char* text;
        QDateTime expected;
    } isoCases[] = {
        {"2024-03-10 02:15", quarterPastTwo},
        {"2024-03-10T02:15:00", quarterPastTwo},
        {"2024-03-10 02:15:00.000", quarterPastTwo},
        {"2024-03-10T02:15:00Z", quarterPastTwo},
        {"2024-03-10T02:15:00+03:00", quarterPastTwo}, // an offset does not move the value
        {" 2024-03-10 ", wallClock(QDate(2024, 3, 10), QTime(0, 0))},
        {"2024-03-10 02:15:30.250", wallClock(QDate(2024, 3, 10), QTime(2, 15, 30, 250))},
        {"2024-02-30", QDateTime()},
        {"2024-03-10X02:15", QDateTime()},
        {"2024-03-10 25:00", QDateTime()},
        {"", QDateTime()},
    };
    for (const auto& c : isoCases)
        EXPECT_EQ(text::wallClockFromIsoText(QString::fromLatin1(c.text)), c.expected) << c.text;

    EXPECT_EQ(text::wallClockFromString("10.03.2024 02:15", "dd.MM.yyyy HH:mm"), quarterPastTwo);
    EXPECT_EQ(text::wallClockFromString("10.03.2024 02:15:00.000", "dd.MM.yyyy HH:mm:ss.zzz"),
              quarterPastTwo);
    // The text has to fill the whole format: a date without the time it asks for gives an invalid
    // value.
    EXPECT_FALSE(text::wallClockFromString("10.03.2024", "dd.MM.yyyy HH:mm").isValid());
}

TEST(WallClock, ArithmeticAndTheClockKeepTheWrittenTime)
{
    const testsupport::ZoneScope zone("America/New_York");
    // In local time 45 minutes after 01:30 would show 03:15, past the gap.
    EXPECT_EQ(wallClock(QDate(2024, 3, 10), QTime(1, 30)).addSecs(45 * 60),
              wallClock(QDate(2024, 3, 10), QTime(2, 15)));
    // Here the hour from 01:00 repeats, so local time would show 01:00 after these 90 minutes.
    EXPECT_EQ(wallClock(QDate(2024, 11, 3), QTime(0, 30)).addSecs(90 * 60),
              wallClock(QDate(2024, 11, 3), QTime(2, 0)));
    const QDateTime local = QDateTime::currentDateTime();
    const QDateTime now = text::currentWallClock();
    // The local digits are marked as UTC before subtracting, so the zone offset drops out; two
    // seconds allow for the time between both clock readings.
    EXPECT_LE(qAbs(now.secsTo(QDateTime(local.date(), local.time(), Qt::UTC))), 2);
    EXPECT_EQ(wallClock(QDateTime(QDate(2024, 7, 1), QTime(23, 30))),
              wallClock(QDate(2024, 7, 1), QTime(23, 30)));
    EXPECT_FALSE(wallClock(QDateTime()).isValid());
}

// The clock shows the local time of the zone in force, also right after the zone changed.
TEST(WallClock, TheClockFollowsAChangeOfZone)
{
    for (const char* zone : {"Europe/Istanbul", "America/New_York", "Asia/Tokyo"}) {
        const testsupport::ZoneScope scope(zone);
        const QDateTime local = QDateTime::currentDateTime();
        // An offset kept from the previous turn would put this hours away from local.
        const QDateTime now = text::currentWallClock();
        EXPECT_EQ(now.timeSpec(), Qt::UTC) << zone;
        EXPECT_LE(qAbs(now.secsTo(QDateTime(local.date(), local.time(), Qt::UTC))), 2) << zone;
    }
}

// A wall-clock value becomes the instant this computer's clock showed it, and
// back: in the hour a clock goes back the first instant, in a spring-forward
// gap the offset before the gap.
TEST(WallClock, ConvertsThroughThisComputersZone)
{
    // In the gap row 02:30 takes New York's earlier offset of -5 hours and becomes 07:30 UTC,
    // which the clock shows as 03:30; hence no reading back. On 3 November 01:30 occurs twice, and
    // the first, at -4 hours, is 05:30 UTC.
    const struct
    {
        const char* zone;
        QDateTime shown;
        QDateTime utc;
        bool readsBack; // a gap time is never shown
    } cases[] = {
        {"America/New_York", wallClock(QDate(2024, 1, 15), QTime(10, 0)),
         QDateTime(QDate(2024, 1, 15), QTime(15, 0), Qt::UTC), true},
        {"America/New_York", wallClock(QDate(2024, 7, 1), QTime(23, 30, 5, 250)),
         QDateTime(QDate(2024, 7, 2), QTime(3, 30, 5, 250), Qt::UTC), true},
        {"America/New_York", wallClock(QDate(2024, 3, 10), QTime(2, 30)),
         QDateTime(QDate(2024, 3, 10), QTime(7, 30), Qt::UTC), false},
        {"America/New_York", wallClock(QDate(2024, 11, 3), QTime(1, 30)),
         QDateTime(QDate(2024, 11, 3), QTime(5, 30), Qt::UTC), true},
        {"Europe/Istanbul", wallClock(QDate(2024, 1, 15), QTime(10, 0)),
         QDateTime(QDate(2024, 1, 15), QTime(7, 0), Qt::UTC), true},
        {"Europe/Istanbul", wallClock(QDate(2015, 3, 29), QTime(3, 30)),
         QDateTime(QDate(2015, 3, 29), QTime(1, 30), Qt::UTC), false},
        {"Europe/Istanbul", wallClock(QDate(2015, 11, 8), QTime(3, 30)),
         QDateTime(QDate(2015, 11, 8), QTime(0, 30), Qt::UTC), true},
    };
    for (const auto& c : cases) {
        const testsupport::ZoneScope zone(c.zone);
        const QString name =
            QStringLiteral("%1 %2").arg(QLatin1String(c.zone), c.shown.toString(Qt::ISODate));
        const QDateTime utc = text::utcFromWallClock(c.shown);
        EXPECT_EQ(utc, c.utc) << name.toStdString();
        // Equal QDateTimes may differ in their time spec, as equality compares instants, so the
        // spec is checked on its own.
        EXPECT_EQ(utc.timeSpec(), Qt::UTC) << name.toStdString();
        if (c.readsBack) {
            EXPECT_EQ(text::wallClockFromUtc(utc), c.shown) << name.toStdString();
        }
    }
    // A value that names its zone is only converted.
    const testsupport::ZoneScope zone("America/New_York");
    // 10:00 at +3 hours is 07:00 UTC; New York's offset plays no part.
    EXPECT_EQ(text::utcFromWallClock(QDateTime(QDate(2024, 1, 15), QTime(10, 0), QTimeZone(3 * 3600))),
              QDateTime(QDate(2024, 1, 15), QTime(7, 0), Qt::UTC));
    EXPECT_FALSE(text::utcFromWallClock(QDateTime()).isValid());
}

} // namespace
