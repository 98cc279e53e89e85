#pragma once

#include "platform/text/WallClock.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

namespace scheduler {

class DatasetStorage;
class SchedulerStorage;

// Events hold wall-clock date-times (see WallClock.h).
using text::currentWallClock;
using text::wallClock;

// The states of a task event.
enum class TaskStatus
{
    NotStarted = 0,
    InProgress = 1,
    Complete = 2,
    Waiting = 3,
    Deferred = 4
};

// A resource of the storage (a person, a place) that events are booked for.
struct Resource
{
    QVariant id;
    QString name;
};

// One event: an appointment or task with its resources, reminder and the
// host's custom fields. An event without an id is new (not stored yet).
struct Event
{
    QVariant id;
    QDateTime start;  // wall-clock
    QDateTime finish; // wall-clock
    bool allDay = false;
    QString subject;
    QString location;
    QString message;
    int label = 0;
    QVariantList resourceIds;
    int taskComplete = 0; // 0 to 100
    TaskStatus taskStatus = TaskStatus::NotStarted;
    bool reminder = false;
    int reminderMinutesBeforeStart = 15;
    // When the reminder falls due after a snooze; invalid: minutes before the start.
    QDateTime reminderDate;
    // The storage the event belongs to (null for a free-standing event).
    SchedulerStorage* storage = nullptr;

    bool isNew() const { return id.isNull(); }
    // When the reminder falls due.
    QDateTime reminderDueAt() const;
    // Whether a resource id is among the event's (ids compare as text).
    bool hasResource(const QVariant& resourceId) const;
    bool sharesResourceWith(const Event& other) const;
    // Start before the other's finish and finish after its start (touching ends do not overlap).
    bool overlaps(const Event& other) const;

    // Custom fields by name (names compare case-insensitively); a missing one is null.
    QVariant customField(const QString& name) const;
    void setCustomField(const QString& name, const QVariant& value);

private:
    friend class DatasetStorage;
    // Upper-cased name and value; an event carries few.
    QList<std::pair<QString, QVariant>> m_customFields;
};

} // namespace scheduler
