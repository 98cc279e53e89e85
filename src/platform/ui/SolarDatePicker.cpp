#include "platform/ui/SolarDatePicker.h"

#include <QCalendar>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace ui {

namespace {

// The value that stands for "no date" (shown blank); the system's zero date.
const QDate emptyDate(1899, 12, 30);

// A key whose text is typed into the field (a digit or a divider), not a
// navigation or control key.
bool typesText(const QKeyEvent* event)
{
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

} // namespace

bool SolarDatePicker::atSectionStart() const
{
    const QLineEdit* field = lineEdit();
    const int at = field->hasSelectedText() ? field->selectionStart() : field->cursorPosition();
    return at > 0 && field->text().at(at - 1) == m_divider;
}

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

void SolarDatePicker::startFromToday()
{
    setDate(QDate::currentDate());
    setSelectedSection(sectionAt(0));
}

void SolarDatePicker::stepBy(int steps)
{
    // The empty value is the minimum date: stepping from it would start
    // centuries back.
    if (isEmpty())
        startFromToday();
    else
        QDateEdit::stepBy(steps);
}

QAbstractSpinBox::StepEnabled SolarDatePicker::stepEnabled() const
{
    return isEmpty() ? StepUpEnabled | StepDownEnabled : QDateEdit::stepEnabled();
}

void SolarDatePicker::keyPressEvent(QKeyEvent* event)
{
    if (isEmpty() && typesText(event)) startFromToday();
    // A full section moves on by itself: the divider typed after it would
    // skip the next section.
    if (event->text() == QString(m_divider) && atSectionStart()) {
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void SolarDatePicker::mousePressEvent(QMouseEvent* event)
{
    const bool wasEmpty = isEmpty();
    QDateEdit::mousePressEvent(event);
    QCalendarWidget* popup = wasEmpty ? calendarWidget() : nullptr;
    if (!popup || !popup->isVisible()) return;
    // The popup shows today; the picker stays empty until a day is picked.
    const QSignalBlocker quiet(popup);
    popup->setSelectedDate(QDate::currentDate());
}

QString SolarDatePicker::gregorianText(QChar divider) const
{
    if (isEmpty()) return {};
    const QString d(divider);
    return date().toString(QStringLiteral("yyyy") + d + QStringLiteral("MM") + d + QStringLiteral("dd"));
}

} // namespace ui
