#pragma once

#include <QDateTime>
#include <QList>

namespace scheduler {

struct Event;
class SchedulerStorage;

// A reminder that fell due: its event and when it fell due.
struct Reminder
{
    Event* event = nullptr;
    QDateTime dueAt;
};

// The reminders of a storage's events: those whose reminder is on and whose
// due time (the snoozed time, else the start less the minutes before it) has
// come. Dismissing turns an event's reminder off; snoozing sets its next due
// time; both post the event to its storage.
class Reminders
{
public:
    explicit Reminders(SchedulerStorage& storage);

    SchedulerStorage& storage() const { return m_storage; }
    // Every reminder due at the wall-clock time now, earliest first.
    QList<Reminder> dueAt(const QDateTime& now) const;
    // Reads the due reminders again (the list the reminder window shows).
    void refresh(const QDateTime& now);
    const QList<Reminder>& items() const { return m_items; }

    void dismiss(int index);
    void dismissAll();
    void snooze(int index, int minutes, const QDateTime& now);

private:
    void removeItem(int index);

    SchedulerStorage& m_storage;
    QList<Reminder> m_items;
};

} // namespace scheduler
