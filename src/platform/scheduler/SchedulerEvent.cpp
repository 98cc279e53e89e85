/*
 * Answers questions about a single event: when its reminder falls due, which resources and times
 * it shares with another, and what its custom fields hold.
 */
#include "platform/scheduler/SchedulerEvent.h"

namespace scheduler {

QDateTime Event::reminderDueAt() const
{
    if (reminderDate.isValid()) return reminderDate;
    // With no snoozed time set, a 09:00 start and 15 minutes give 08:45.
    return start.addSecs(-qint64(reminderMinutesBeforeStart) * 60);
}

bool Event::hasResource(const QVariant& resourceId) const
{
    // Ids are compared as text, so the number 3 matches the string "3".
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
    // Touching ends do not overlap: 9:00 to 10:00 and 10:00 to 11:00 are apart.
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
    // Names are stored in upper case but matched in any case, so each name keeps one entry.
    m_customFields.append({name.toUpper(), value});
}

} // namespace scheduler
