/*
 * Operates the event editor and the reminder window through their own boxes and buttons, then
 * reads the outcome back from a storage that starts with one event, "Mevcut". The editor is handed
 * an event and no storage, yet OK and Delete act on the storage that event came from. The window
 * classes in use are program-wide state, so the fixture resets them around each test.
 */
#include "platform/scheduler/EventEditor.h"
#include "platform/scheduler/ReminderWindow.h"
#include "platform/scheduler/Reminders.h"
#include "platform/scheduler/SchedulerClasses.h"
#include "platform/scheduler/SchedulerStorage.h"
#include "support/ModalDriver.h"
#include "support/ScriptedUiServices.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimeEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

using scheduler::Event;
using scheduler::wallClock;

class SchedulerWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scheduler::resetSchedulerClasses();
        storage.setResources({{1, QStringLiteral("Havuz")}, {2, QStringLiteral("Spa")}});
        Event event = storage.createEvent();
        event.subject = QStringLiteral("Mevcut");
        event.start = wallClock(QDate(2026, 5, 1), QTime(10, 0));
        event.finish = wallClock(QDate(2026, 5, 1), QTime(11, 0));
        event.resourceIds = {2};
        storage.postEvent(event);
    }
    // Resetting here too keeps a class assigned by a test from reaching tests outside this
    // fixture.
    void TearDown() override { scheduler::resetSchedulerClasses(); }

    // Refers to the object inside the storage, so assigning through it changes the stored event
    // without a post. It needs at least one event.
    Event& stored() { return storage.eventAt(0); }

    scheduler::SchedulerStorage storage;
    testsupport::ScriptedUiServices ui;
};

TEST_F(SchedulerWindowsTest, TheEditorLoadsWithoutChangeMarksAndSavesOnlyTheChangedBoxes)
{
    std::unique_ptr<scheduler::EventEditor> editor(scheduler::createEventEditor(stored()));
    EXPECT_EQ(editor->teSubject->text(), "Mevcut");
    EXPECT_EQ(editor->teStart->time(), QTime(10, 0));
    EXPECT_EQ(editor->checkedResourceIds(), QVariantList{2});
    // Filling the boxes on loading must not count as editing, or OK would write them all back.
    EXPECT_FALSE(editor->modified());
    EXPECT_FALSE(editor->isChanged(editor->teSubject));
    EXPECT_FALSE(editor->btnRecurrence->isEnabled());

    // The stored event changes behind the editor; only the edited box is written.
    stored().location = QStringLiteral("Bahçe");
    editor->teSubject->setText(QStringLiteral("Yeni konu"));
    EXPECT_TRUE(editor->isChanged(editor->teSubject));
    // The editor loaded an empty location. Writing every box would put that over "Bahçe"; writing
    // only the subject keeps it.
    editor->btnOk->click();
    EXPECT_EQ(editor->result(), QDialog::Accepted);
    EXPECT_EQ(stored().subject, "Yeni konu");
    EXPECT_EQ(stored().location, "Bahçe");
}

TEST_F(SchedulerWindowsTest, AFinishBeforeTheStartIsRefusedAndNothingIsStored)
{
    Event fresh = storage.createEvent();
    std::unique_ptr<scheduler::EventEditor> editor(scheduler::createEventEditor(fresh));
    // Shown so that isVisible below can tell a refused OK, which leaves the editor open, from an
    // accepted one.
    editor->show();
    editor->deStart->setDate(QDate(2026, 5, 2));
    editor->deEnd->setDate(QDate(2026, 5, 1));
    editor->btnOk->click();
    EXPECT_EQ(ui.messageTexts(), QStringList({"The end date you entered occurs before the start date."}));
    EXPECT_TRUE(editor->isVisible());
    // The one event is the fixture's own; the refused event has neither been stored nor been given
    // an id.
    EXPECT_EQ(storage.eventCount(), 1);
    EXPECT_TRUE(fresh.isNew());

    // The same editor must work once the date is corrected. Storing then puts the new id into
    // fresh, which findEvent uses.
    editor->deEnd->setDate(QDate(2026, 5, 3));
    editor->btnOk->click();
    EXPECT_EQ(storage.eventCount(), 2);
    EXPECT_FALSE(fresh.isNew());
    EXPECT_EQ(storage.findEvent(fresh.id)->finish.date(), QDate(2026, 5, 3));
}

TEST_F(SchedulerWindowsTest, DeleteRemovesTheStoredEventAndIsRefusedForANewOne)
{
    Event fresh = storage.createEvent();
    std::unique_ptr<scheduler::EventEditor> newEditor(scheduler::createEventEditor(fresh));
    newEditor->show();
    EXPECT_FALSE(newEditor->btnDelete->isEnabled());

    std::unique_ptr<scheduler::EventEditor> editor(scheduler::createEventEditor(stored()));
    // A child widget counts as visible only while its window is shown, so the check on gbResource
    // needs this call.
    editor->show();
    EXPECT_TRUE(editor->gbResource->isVisible());
    editor->btnDelete->click();
    // Deleting ends with a result of its own, so a caller can tell it from OK and Cancel.
    EXPECT_EQ(editor->result(), scheduler::EventEditor::Deleted);
    EXPECT_EQ(storage.eventCount(), 0);
}

// Adds nothing to its base; its type alone lets dynamic_cast show which class was created. The
// inherited constructors let it be built with the same arguments as the base.
class MarkedEditor : public scheduler::EventEditor
{
public:
    using EventEditor::EventEditor;
};
class MarkedReminders : public scheduler::ReminderWindow
{
public:
    using ReminderWindow::ReminderWindow;
};

TEST_F(SchedulerWindowsTest, TheLastClassAssignmentWinsAndEditEventUsesIt)
{
    EXPECT_EQ(scheduler::eventEditorClassName(), "EventEditor");
    scheduler::setEventEditorClass<scheduler::EventEditor>(QStringLiteral("First"));
    scheduler::setEventEditorClass<MarkedEditor>(QStringLiteral("MarkedEditor"));
    scheduler::setReminderWindowClass<MarkedReminders>(QStringLiteral("MarkedReminders"));
    EXPECT_EQ(scheduler::eventEditorClassName(), "MarkedEditor");
    EXPECT_EQ(scheduler::reminderWindowClassName(), "MarkedReminders");

    // Has to be set before editEvent, which returns only after its modal window is closed. The
    // handler checks the class and cancels, hence the false result.
    testsupport::onNextModal([](QWidget* modal) {
        EXPECT_NE(dynamic_cast<MarkedEditor*>(modal), nullptr);
        static_cast<scheduler::EventEditor*>(modal)->btnCancel->click();
    });
    EXPECT_FALSE(scheduler::editEvent(stored()));

    scheduler::Reminders reminders(storage);
    QPointer<scheduler::ReminderWindow> window = scheduler::showReminders(reminders);
    EXPECT_NE(dynamic_cast<MarkedReminders*>(window.data()), nullptr);
    window->close();
    // The closed window is deleted later, not at once. Running the pending deletes here clears the
    // QPointer and ends the window before reminders goes out of scope.
    testsupport::flushDeferredDeletes();
    EXPECT_TRUE(window.isNull());
}

TEST_F(SchedulerWindowsTest, TheReminderWindowListsDueRemindersAndDismissesTheSelectedOnes)
{
    Event& event = stored();
    event.reminder = true;
    // The window goes by the real clock, so the start is set relative to it. The minutes before
    // start keep their default, which must be at least five for this reminder to be due.
    event.start = scheduler::currentWallClock().addSecs(5 * 60);
    event.finish = event.start.addSecs(3600);
    storage.postEvent(event);
    scheduler::Reminders reminders(storage);
    scheduler::ReminderWindow window(reminders);
    window.show();
    ASSERT_EQ(window.lvItems->topLevelItemCount(), 1);
    EXPECT_EQ(window.lvItems->topLevelItem(0)->text(0), "Mevcut");
    // Enabled before the test selects anything, so the window has to open with an item already
    // selected.
    EXPECT_TRUE(window.btnDismiss->isEnabled());
    window.lvItems->clearSelection();
    EXPECT_FALSE(window.btnDismiss->isEnabled());
    window.lvItems->topLevelItem(0)->setSelected(true);
    window.btnDismiss->click();
    EXPECT_EQ(window.lvItems->topLevelItemCount(), 0);
    // Dismissing turns off the flag and keeps the event itself.
    EXPECT_FALSE(stored().reminder);
}

} // namespace
