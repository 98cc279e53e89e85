#include "platform/ui/SolarDatePicker.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using ui::SolarDatePicker;

TEST(SolarDatePicker, StartsEmptyAndShowsSolarDatesWithItsDivider)
{
    SolarDatePicker picker;
    EXPECT_TRUE(picker.isEmpty());
    EXPECT_FALSE(picker.pickedDate().isValid());
    EXPECT_TRUE(picker.gregorianText().isEmpty());

    picker.setDivider(u'.');
    picker.setPickedDate(QDate(2024, 3, 20));
    EXPECT_FALSE(picker.isEmpty());
    EXPECT_EQ(picker.text(), QStringLiteral("1403.01.01"));
    EXPECT_EQ(picker.gregorianText(), QStringLiteral("2024/03/20"));
    EXPECT_EQ(picker.gregorianText(u'-'), QStringLiteral("2024-03-20"));

    // The same day in the Gregorian calendar.
    picker.setDateKind(SolarDatePicker::DateKind::Gregorian);
    EXPECT_EQ(picker.text(), QStringLiteral("2024.03.20"));
    EXPECT_EQ(picker.pickedDate(), QDate(2024, 3, 20));

    picker.setPickedDate(QDate());
    EXPECT_TRUE(picker.isEmpty());
}

TEST(SolarDatePicker, TypedSolarDateIsTheGregorianDay)
{
    SolarDatePicker picker;
    picker.setDivider(u'.');
    picker.setPickedDate(QDate(2024, 3, 20));
    QSignalSpy changed(&picker, &QDateEdit::dateChanged);
    picker.setDate(picker.calendar().dateFromParts(1403, 7, 1));
    EXPECT_EQ(picker.pickedDate(), QDate(2024, 9, 22));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(picker.textHint(), QString());
    picker.setTextHint(QStringLiteral("GIRIS"));
    EXPECT_EQ(picker.property("textHint").toString(), QStringLiteral("GIRIS"));
}
