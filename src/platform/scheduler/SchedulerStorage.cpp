/*
 * Keeps a scheduler's events in memory and announces changes to them. Posting looks the event up,
 * passes it through the virtual writeEvent, then updates or adds the object held here; deleting
 * calls removeEvent before dropping it. Because changed() is emitted last, directly connected
 * slots see the finished state.
 */
#include "platform/scheduler/SchedulerStorage.h"

#include <algorithm>

namespace scheduler {

SchedulerStorage::SchedulerStorage(QObject* parent) : QObject(parent) {}

SchedulerStorage::~SchedulerStorage() = default;

Event* SchedulerStorage::findEvent(const QVariant& id) const
{
    // A null id would otherwise be compared as its text, an empty string.
    if (id.isNull()) return nullptr;
    const QString wanted = id.toString();
    for (const auto& event : m_events)
        if (event->id.toString() == wanted) return event.get();
    return nullptr;
}

bool SchedulerStorage::isStored(const Event& event) const
{
    return std::any_of(m_events.begin(), m_events.end(), [&](const auto& e) { return e.get() == &event; });
}

void SchedulerStorage::setResources(const QList<Resource>& resources)
{
    m_resources = resources;
    emit changed();
}

Event SchedulerStorage::createEvent()
{
    Event event;
    event.storage = this;
    event.start = wallClock(QDate::currentDate(), QTime(0, 0));
    // Half an hour in seconds, so a new event runs from 00:00 to 00:30 today.
    event.finish = event.start.addSecs(30 * 60);
    return event;
}

Event& SchedulerStorage::postEvent(Event& event)
{
    event.storage = this;
    // The caller may pass the stored object itself or a separate copy; a copy is matched by id and
    // its values are then assigned over the stored event.
    Event* stored = isStored(event) ? &event : findEvent(event.id);
    if (stored) {
        writeEvent(event);
        if (stored != &event) *stored = event;
    } else {
        event.id = writeEvent(event);
        // Each event has its own allocation, so references to stored events survive growth of the
        // vector.
        m_events.push_back(std::make_unique<Event>(event));
        stored = m_events.back().get();
    }
    emit changed();
    return *stored;
}

void SchedulerStorage::deleteEvent(const Event& event)
{
    const auto at = std::find_if(m_events.begin(), m_events.end(), [&](const auto& e) {
        return e.get() == &event || (!event.isNew() && e->id.toString() == event.id.toString());
    });
    if (at == m_events.end()) return;
    // The hook needs the event alive, so it runs before the erase destroys it.
    removeEvent(**at);
    m_events.erase(at);
    emit changed();
}

QVariant SchedulerStorage::writeEvent(const Event& event)
{
    return event.isNew() ? QVariant(m_nextId++) : event.id;
}

void SchedulerStorage::removeEvent(const Event&) {}

void SchedulerStorage::replaceEvents(std::vector<std::unique_ptr<Event>> events)
{
    m_events = std::move(events);
    for (auto& event : m_events)
        event->storage = this;
    emit changed();
}

} // namespace scheduler
