/*
 * Builds the table of scheduler texts from the .def list and looks texts up in it by enumerator.
 */
#include "platform/scheduler/SchedulerTexts.h"

#include "platform/ui/TextTable.h"

namespace scheduler {

namespace {

// The enum expands the same list, so enumerators and entries share one order.
constexpr ui::TextEntry entries[] = {
#define SCHEDULER_TEXT(Id, ResourceName, English, Turkish) {ResourceName, English, Turkish},
#include "platform/scheduler/SchedulerTexts.def"
};

} // namespace

ui::TextTable& schedulerTexts()
{
    return ui::tableOver<entries>();
}

QString schedulerText(SchedulerText id)
{
    return schedulerTexts().text(id);
}

QString schedulerMinutesText(SchedulerText id, qint64 minutes)
{
    return schedulerText(id).arg(minutes);
}

} // namespace scheduler
