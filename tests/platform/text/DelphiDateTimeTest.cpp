/*
 * Checks the conversion between Qt dates and Delphi day numbers, where the whole part counts days
 * from 30 December 1899 and the fraction is the time of day.
 */
#include "platform/text/DelphiDateTime.h"
#include "platform/text/WallClock.h"

#include <gtest/gtest.h>
#include <limits>

using namespace text;

namespace {

TEST(DelphiDateTime, CountsDaysFromTheEpoch)
{
    EXPECT_EQ(toDelphiDate(QDate(1899, 12, 30)), 0.0);
    EXPECT_EQ(toDelphiDate(QDate(2023, 3, 15)), 45000.0);
    // An invalid date also gives 0.0, so the number alone cannot tell it from the epoch.
    EXPECT_EQ(toDelphiDate(QDate()), 0.0);
    EXPECT_DOUBLE_EQ(toDelphiDateTime(QDateTime(QDate(2023, 3, 15), QTime(12, 0))), 45000.5);
    // The fraction counts forward within the day even below zero: day -1 at a quarter past
    // midnight's start is -1.25, not -0.75.
    EXPECT_DOUBLE_EQ(toDelphiDateTime(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
    EXPECT_EQ(toDelphiDateTime(QDateTime()), 0.0);
}

TEST(DelphiDateTime, ABareTimeLiesOnDayZero)
{
    EXPECT_EQ(delphiZeroDate(), QDate(1899, 12, 30));
    EXPECT_EQ(onDelphiZeroDate(QTime(6, 0)), wallClock(QDate(1899, 12, 30), QTime(6, 0)));
    EXPECT_DOUBLE_EQ(toDelphiDateTime(onDelphiZeroDate(QTime(18, 0))), 0.75);
}

TEST(DelphiDateTime, ConvertsBack)
{
    EXPECT_EQ(fromDelphiDateTime(45000.75), wallClock(QDate(2023, 3, 15), QTime(18, 0)));
    EXPECT_EQ(fromDelphiDateTime(-1.25), wallClock(QDate(1899, 12, 29), QTime(6, 0)));
    // Less than a microsecond short of midnight, so rounding to milliseconds carries into the next
    // day.
    EXPECT_EQ(fromDelphiDateTime(0.99999999999), wallClock(QDate(1899, 12, 31), QTime(0, 0)));
    EXPECT_FALSE(fromDelphiDateTime(std::numeric_limits<double>::quiet_NaN()).isValid());

    const QDateTime value = wallClock(QDate(2026, 12, 15), QTime(19, 45, 12, 345));
    EXPECT_EQ(fromDelphiDateTime(toDelphiDateTime(value)), value);
}

} // namespace
