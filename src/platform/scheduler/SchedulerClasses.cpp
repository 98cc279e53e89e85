/*
 * Keeps one process-wide choice of editor and reminder window classes and builds the windows from
 * it. A setting counts only while its maker is non-empty; otherwise the built-in class and its
 * name are used.
 */
#include "platform/scheduler/SchedulerClasses.h"

#include "platform/scheduler/EventEditor.h"
#include "platform/scheduler/ReminderWindow.h"

#include <memory>

namespace scheduler {

namespace {

struct Settings
{
    QString editorName;
    EventEditorMaker editor;
    QString reminderName;
    ReminderWindowMaker reminder;
};

Settings& settings()
{
    static Settings s;
    return s;
}

} // namespace

void setEventEditorClass(const QString& className, EventEditorMaker maker)
{
    settings().editorName = className;
    settings().editor = std::move(maker);
}

QString eventEditorClassName()
{
    return settings().editor ? settings().editorName : QStringLiteral("EventEditor");
}

void setReminderWindowClass(const QString& className, ReminderWindowMaker maker)
{
    settings().reminderName = className;
    settings().reminder = std::move(maker);
}

QString reminderWindowClassName()
{
    return settings().reminder ? settings().reminderName : QStringLiteral("ReminderWindow");
}

void resetSchedulerClasses()
{
    settings() = {};
}

// A custom maker has to return an editor whose create() has already run, as the template setter's
// maker does. For the built-in class it runs here, with the unique_ptr freeing the editor should
// it throw.
EventEditor* createEventEditor(Event& event, QWidget* parent)
{
    if (settings().editor) return settings().editor(event, parent);
    auto editor = std::make_unique<EventEditor>(event, parent);
    editor->create();
    return editor.release();
}

bool editEvent(Event& event, QWidget* parent)
{
    std::unique_ptr<EventEditor> editor(createEventEditor(event, parent));
    // Comparing against Rejected lets the Deleted result, 3, count as a change just as OK does.
    return editor->exec() != QDialog::Rejected;
}

ReminderWindow* showReminders(Reminders& reminders, QWidget* parent)
{
    ReminderWindow* window =
        settings().reminder ? settings().reminder(reminders, parent) : new ReminderWindow(reminders, parent);
    // The window frees itself on closing, so callers must not delete it afterwards, and the
    // reminders it refers to must outlive it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}

} // namespace scheduler
