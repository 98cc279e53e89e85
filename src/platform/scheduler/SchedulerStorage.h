#pragma once

#include "platform/scheduler/SchedulerEvent.h"

#include <QObject>
#include <memory>
#include <vector>

namespace scheduler {

// The events and resources of a scheduler, kept in memory. Posting a new
// event stores a copy and gives it an id; posting a stored event writes its
// values; every post and delete says so through changed(). Subclasses keep
// the events elsewhere too (a dataset) by replacing the write steps.
class SchedulerStorage : public QObject
{
    Q_OBJECT

public:
    explicit SchedulerStorage(QObject* parent = nullptr);
    ~SchedulerStorage() override;

    int eventCount() const { return int(m_events.size()); }
    Event& eventAt(int index) const { return *m_events.at(size_t(index)); }
    // The stored event of an id (compared as text); null when none.
    Event* findEvent(const QVariant& id) const;
    bool isStored(const Event& event) const;

    const QList<Resource>& resources() const { return m_resources; }
    void setResources(const QList<Resource>& resources);

    // A new event of this storage, not stored until posted.
    Event createEvent();
    // Stores the event (a new one as a copy that gets an id, which the given
    // event takes too); the stored event.
    Event& postEvent(Event& event);
    // Removes a stored event; a new one is ignored.
    void deleteEvent(const Event& event);

signals:
    // Events were posted, deleted or read again.
    void changed();

protected:
    // Writes the event where the storage keeps it; the id of a new event.
    virtual QVariant writeEvent(const Event& event);
    virtual void removeEvent(const Event& event);
    // Replaces every event (a subclass reading its events).
    void replaceEvents(std::vector<std::unique_ptr<Event>> events);

private:
    std::vector<std::unique_ptr<Event>> m_events;
    QList<Resource> m_resources;
    qint64 m_nextId = 1;
};

} // namespace scheduler
