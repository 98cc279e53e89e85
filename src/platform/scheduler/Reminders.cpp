/*
 * Collects the due reminders from the storage's events and keeps them as a list that callers
 * address by index. Dismiss and snooze change the event itself, drop its entry and post the event;
 * a snoozed one returns through a later refresh(). Entries point at the storage's events, so they
 * hold only while those events exist.
 */
#include "platform/scheduler/Reminders.h"

#include "platform/scheduler/SchedulerStorage.h"

#include <algorithm>

namespace scheduler {

Reminders::Reminders(SchedulerStorage& storage) : m_storage(storage) {}

QList<Reminder> Reminders::dueAt(const QDateTime& now) const
{
    QList<Reminder> due;
    for (int i = 0; i < m_storage.eventCount(); ++i) {
        Event& event = m_storage.eventAt(i);
        if (!event.reminder) continue;
        const QDateTime at = event.reminderDueAt();
        // An event without a usable due time is skipped, and one due exactly now counts. The
        // stable sort below keeps storage order among equal times.
        if (at.isValid() && at <= now) due.append({&event, at});
    }
    std::stable_sort(due.begin(), due.end(),
                     [](const Reminder& a, const Reminder& b) { return a.dueAt < b.dueAt; });
    return due;
}

void Reminders::refresh(const QDateTime& now)
{
    m_items = dueAt(now);
}

void Reminders::removeItem(int index)
{
    m_items.removeAt(index);
}

void Reminders::dismiss(int index)
{
    // The reference is taken first because removeItem() destroys the entry that holds the pointer.
    Event& event = *m_items.at(index).event;
    event.reminder = false;
    event.reminderDate = QDateTime();
    removeItem(index);
    m_storage.postEvent(event);
}

void Reminders::dismissAll()
{
    while (!m_items.isEmpty())
        dismiss(int(m_items.size()) - 1);
}

void Reminders::snooze(int index, int minutes, const QDateTime& now)
{
    Event& event = *m_items.at(index).event;
    // The reminder stays on; snoozed for 15 minutes at 10:00, it is due at 10:15 whatever the
    // event's start.
    event.reminderDate = now.addSecs(qint64(minutes) * 60);
    removeItem(index);
    m_storage.postEvent(event);
}

} // namespace scheduler
