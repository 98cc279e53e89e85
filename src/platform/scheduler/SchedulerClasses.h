#pragma once

#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace scheduler {

struct Event;
class EventEditor;
class ReminderWindow;
class Reminders;

// The classes the scheduler makes its event editor and reminder window of.
// Each setting holds a class name and its maker; the last assignment wins.
// Until one is made the scheduler's own windows serve.
using EventEditorMaker = std::function<EventEditor*(Event& event, QWidget* parent)>;
using ReminderWindowMaker = std::function<ReminderWindow*(Reminders& reminders, QWidget* parent)>;

void setEventEditorClass(const QString& className, EventEditorMaker maker);
QString eventEditorClassName();
void setReminderWindowClass(const QString& className, ReminderWindowMaker maker);
QString reminderWindowClassName();

// Makers of a window class T: the editor is built, then its create() runs.
template <class T> void setEventEditorClass(const QString& className)
{
    setEventEditorClass(className, [](Event& event, QWidget* parent) -> EventEditor* {
        std::unique_ptr<T> editor(new T(event, parent));
        editor->create();
        return editor.release();
    });
}
template <class T> void setReminderWindowClass(const QString& className)
{
    setReminderWindowClass(className, [](Reminders& reminders, QWidget* parent) -> ReminderWindow* {
        return new T(reminders, parent);
    });
}
// Back to the scheduler's own windows.
void resetSchedulerClasses();

// An editor of the set class for the event, its create step run.
EventEditor* createEventEditor(Event& event, QWidget* parent = nullptr);
// Edits the event modally in an editor of the set class; true when the
// editor stored or deleted it. A deleted stored event is gone afterwards.
bool editEvent(Event& event, QWidget* parent = nullptr);
// A reminder window of the set class over the reminders (shown, not modal;
// freed when closed).
ReminderWindow* showReminders(Reminders& reminders, QWidget* parent = nullptr);

} // namespace scheduler
