/*
 * Gives QDateEdit a fixed display format and a drop-down calendar.
 */
#include "platform/ui/DateEdit.h"

namespace ui {

DateEdit::DateEdit(QWidget* parent) : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    setCalendarPopup(true);
}

} // namespace ui
