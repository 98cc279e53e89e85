#include "platform/ui/SolarDatePicker.h"

#include <QCalendar>

namespace ui {

namespace {

// The value that stands for "no date" (shown blank); the system's zero date.
const QDate emptyDate(1899, 12, 30);

} // namespace

SolarDatePicker::SolarDatePicker(QWidget* parent) : QDateEdit(parent)
{
    setMinimumDate(emptyDate);
    setSpecialValueText(QStringLiteral(" "));
    setCalendarPopup(true);
    setDateKind(DateKind::Solar);
    clearDate();
}

void SolarDatePicker::setDateKind(DateKind kind)
{
    m_kind = kind;
    setCalendar(kind == DateKind::Solar ? QCalendar(QCalendar::System::Jalali) : QCalendar());
    applyFormat();
}

void SolarDatePicker::setDivider(QChar divider)
{
    m_divider = divider;
    applyFormat();
}

void SolarDatePicker::applyFormat()
{
    const QString d(m_divider);
    setDisplayFormat(QStringLiteral("yyyy") + d + QStringLiteral("MM") + d + QStringLiteral("dd"));
}

bool SolarDatePicker::isEmpty() const
{
    return date() == emptyDate;
}

void SolarDatePicker::clearDate()
{
    setDate(emptyDate);
}

QDate SolarDatePicker::pickedDate() const
{
    return isEmpty() ? QDate() : date();
}

void SolarDatePicker::setPickedDate(const QDate& date)
{
    if (!date.isValid() || date <= emptyDate)
        clearDate();
    else
        setDate(date);
}

QString SolarDatePicker::gregorianText(QChar divider) const
{
    if (isEmpty()) return {};
    const QString d(divider);
    return date().toString(QStringLiteral("yyyy") + d + QStringLiteral("MM") + d + QStringLiteral("dd"));
}

} // namespace ui
