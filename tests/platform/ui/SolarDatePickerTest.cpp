/*
 * Exercises a date field that shows and takes dates of the solar calendar while holding an
 * ordinary Gregorian day. The picker can also be empty, a state with an invalid date, and much of
 * the testing is about what ends that state: typing a date, stepping, or picking a day in the
 * popup. Other keys, and merely opening the popup, must leave it empty. Typing tests work on a
 * shown and focused picker, since key events go through the editor's sections.
 */
#include "platform/ui/SolarDatePicker.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QSignalSpy>
#include <QStyleOptionComboBox>
#include <QTest>
#include <gtest/gtest.h>

using ui::SolarDatePicker;

namespace {

// A shown, focused picker with the dot divider, as the windows use it.
struct ShownPicker
{
    ShownPicker()
    {
        picker.setDivider(u'.');
        picker.show();
        picker.setFocus();
    }
    SolarDatePicker picker;
};

// Finds where to click to open the popup. The option is filled in by hand and the style is asked
// for the arrow of a combo box, so the point follows the style in use and not a fixed offset.
QPoint dropDownArrow(const SolarDatePicker& picker)
{
    QStyleOptionComboBox option;
    option.initFrom(&picker);
    option.subControls = QStyle::SC_All;
    return picker.style()
        ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, &picker)
        .center();
}

} // namespace

TEST(SolarDatePicker, StartsEmptyAndShowsSolarDatesWithItsDivider)
{
    SolarDatePicker picker;
    EXPECT_TRUE(picker.isEmpty());
    EXPECT_FALSE(picker.pickedDate().isValid());
    EXPECT_TRUE(picker.gregorianText().isEmpty());

    picker.setDivider(u'.');
    // The solar year 1403 begins on 20 March 2024, so this day has to read 1403.01.01.
    picker.setPickedDate(QDate(2024, 3, 20));
    EXPECT_FALSE(picker.isEmpty());
    EXPECT_EQ(picker.text(), QStringLiteral("1403.01.01"));
    EXPECT_EQ(picker.gregorianText(), QStringLiteral("2024/03/20"));
    EXPECT_EQ(picker.gregorianText(u'-'), QStringLiteral("2024-03-20"));

    // The same day in the Gregorian calendar.
    picker.setDateKind(SolarDatePicker::DateKind::Gregorian);
    EXPECT_EQ(picker.text(), QStringLiteral("2024.03.20"));
    // Changing the calendar changes only the text; the day held stays the same.
    EXPECT_EQ(picker.pickedDate(), QDate(2024, 3, 20));

    // An invalid date is the way to empty the picker again.
    picker.setPickedDate(QDate());
    EXPECT_TRUE(picker.isEmpty());
}

TEST(SolarDatePicker, TypedSolarDateIsTheGregorianDay)
{
    ShownPicker shown;
    SolarDatePicker& picker = shown.picker;
    picker.setPickedDate(QDate(2024, 3, 20));
    QSignalSpy changed(&picker, &QDateEdit::dateChanged);
    // Typed with dividers, and without: a full section moves on by itself.
    for (const QString& typed : {QStringLiteral("1404.07.01"), QStringLiteral("14040701")}) {
        // Back to the first day on each pass. Otherwise the second spelling would type the date
        // already held, and no change would be signalled.
        picker.setPickedDate(QDate(2024, 3, 20));
        changed.clear();
        picker.setSelectedSection(QDateTimeEdit::YearSection); // as focus by Tab leaves it
        QTest::keyClicks(&picker, typed);
        QTest::keyClick(&picker, Qt::Key_Return);
        EXPECT_EQ(picker.text(), QStringLiteral("1404.07.01")) << typed.toStdString();
        EXPECT_EQ(picker.pickedDate(), QDate(2025, 9, 23)) << typed.toStdString();
        ASSERT_FALSE(changed.isEmpty());
        // A date can change several times while its sections are typed, so only the last signal is
        // compared.
        EXPECT_EQ(changed.last().at(0).toDate(), QDate(2025, 9, 23));
    }
}

TEST(SolarDatePicker, TextHintIsAPropertyOfItsOwn)
{
    SolarDatePicker picker;
    EXPECT_EQ(picker.textHint(), QString());
    picker.setTextHint(QStringLiteral("GIRIS"));
    // Read by name through the property system, which is how style sheets and other generic code
    // see it.
    EXPECT_EQ(picker.property("textHint").toString(), QStringLiteral("GIRIS"));
}

TEST(SolarDatePicker, DateTypedIntoAnEmptyPickerIsTaken)
{
    // The last day of a leap year, typed without selecting anything first.
    ShownPicker shown;
    SolarDatePicker& picker = shown.picker;
    ASSERT_TRUE(picker.isEmpty());
    // Month 12 has a day 30 only in a leap year, so the day is valid only together with the year
    // 1403 typed before it.
    QTest::keyClicks(&picker, QStringLiteral("1403.12.30"));
    QTest::keyClick(&picker, Qt::Key_Return);
    EXPECT_EQ(picker.text(), QStringLiteral("1403.12.30"));
    EXPECT_EQ(picker.pickedDate(), QDate(2025, 3, 20));
}

TEST(SolarDatePicker, FirstStepOnAnEmptyPickerShowsToday)
{
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp}) {
        // A new picker for each key, because the first step ends the empty state that is being
        // tested.
        ShownPicker shown;
        QTest::keyClick(&shown.picker, key);
        // The first step does not move by a day or a month from some hidden date: Up, Down and
        // PageUp all give today itself.
        EXPECT_EQ(shown.picker.pickedDate(), QDate::currentDate()) << "key " << int(key);
        // Further steps move on from there.
        QTest::keyClick(&shown.picker, Qt::Key_Up);
        EXPECT_GT(shown.picker.pickedDate(), QDate::currentDate()) << "key " << int(key);
    }
}

TEST(SolarDatePicker, KeysThatTypeNothingLeaveAnEmptyPickerEmpty)
{
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Escape, Qt::Key_Shift, Qt::Key_Left, Qt::Key_Backspace}) {
        ShownPicker shown;
        QTest::keyClick(&shown.picker, key);
        EXPECT_TRUE(shown.picker.isEmpty()) << "key " << int(key);
    }
}

TEST(SolarDatePicker, PopupOfAnEmptyPickerOpensOnToday)
{
    ShownPicker shown;
    SolarDatePicker& picker = shown.picker;
    // Clicks the arrow, since a click on the text would place the cursor instead of opening the
    // popup.
    QTest::mouseClick(&picker, Qt::LeftButton, Qt::NoModifier, dropDownArrow(picker));
    QCalendarWidget* calendar = picker.calendarWidget();
    ASSERT_NE(calendar, nullptr);
    ASSERT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->selectedDate(), QDate::currentDate());
    // The popup counts months in its own calendar, so today's month has to be taken in that
    // calendar too. A Gregorian month number would not match.
    EXPECT_EQ(calendar->monthShown(), QDate::currentDate().month(calendar->calendar()));
    // Only a pick fills the picker.
    EXPECT_TRUE(picker.isEmpty());
    auto* days = calendar->findChild<QAbstractItemView*>();
    ASSERT_NE(days, nullptr);
    // Return goes to the day grid inside the popup and picks the selected day, which is today.
    // That pick is what fills the picker.
    QTest::keyClick(days, Qt::Key_Return);
    EXPECT_EQ(picker.pickedDate(), QDate::currentDate());
}
