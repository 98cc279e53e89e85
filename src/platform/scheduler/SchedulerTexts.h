#pragma once

#include <QString>

namespace ui {
class TextTable;
}

namespace scheduler {

enum class SchedulerText
{
#define SCHEDULER_TEXT(Id, ResourceName, English, Turkish) Id,
#include "platform/scheduler/SchedulerTexts.def"
};

// The text as it stands now: the default or what a localizer set.
QString schedulerText(SchedulerText id);
// A text with "%1" filled by a number of minutes.
QString schedulerMinutesText(SchedulerText id, qint64 minutes);
// Every text of the scheduler windows with its defaults; a localizer file
// replaces them through it.
ui::TextTable& schedulerTexts();

} // namespace scheduler
