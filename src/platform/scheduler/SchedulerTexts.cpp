#include "platform/scheduler/SchedulerTexts.h"

#include "platform/ui/TextTable.h"

namespace scheduler {

namespace {

constexpr ui::TextEntry entries[] = {
#define SCHEDULER_TEXT(Id, ResourceName, English, Turkish) {ResourceName, English, Turkish},
#include "platform/scheduler/SchedulerTexts.def"
};

} // namespace

ui::TextTable& schedulerTexts()
{
    static ui::TextTable table(entries);
    return table;
}

QString schedulerText(SchedulerText id)
{
    return schedulerTexts().text(size_t(id));
}

QString schedulerMinutesText(SchedulerText id, qint64 minutes)
{
    return schedulerText(id).arg(minutes);
}

int loadSchedulerLocalizer(const QString& path, int locale)
{
    return schedulerTexts().load(path, locale);
}

} // namespace scheduler
