#include "platform/scheduler/SchedulerEvent.h"

namespace scheduler {

QDateTime wallClock(const QDate& date, const QTime& time)
{
    return QDateTime(date, time.isValid() ? time : QTime(0, 0), Qt::UTC);
}

QDateTime wallClock(const QDateTime& dateTime)
{
    if (!dateTime.isValid()) return {};
    return wallClock(dateTime.date(), dateTime.time());
}

QDateTime currentWallClock()
{
    return wallClock(QDateTime::currentDateTime());
}

QDateTime Event::reminderDueAt() const
{
    if (reminderDate.isValid()) return reminderDate;
    return start.addSecs(-qint64(reminderMinutesBeforeStart) * 60);
}

bool Event::hasResource(const QVariant& resourceId) const
{
    const QString wanted = resourceId.toString();
    for (const QVariant& id : resourceIds)
        if (id.toString() == wanted) return true;
    return false;
}

bool Event::sharesResourceWith(const Event& other) const
{
    for (const QVariant& id : resourceIds)
        if (other.hasResource(id)) return true;
    return false;
}

bool Event::overlaps(const Event& other) const
{
    return start < other.finish && finish > other.start;
}

QVariant Event::customField(const QString& name) const
{
    for (const auto& [key, value] : m_customFields)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

void Event::setCustomField(const QString& name, const QVariant& value)
{
    for (auto& [key, stored] : m_customFields)
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            stored = value;
            return;
        }
    m_customFields.append({name.toUpper(), value});
}

} // namespace scheduler
