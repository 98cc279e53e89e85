#pragma once

#include <QDateEdit>

namespace ui {

// A date picker that shows and takes dates in the solar (Jalali) calendar or
// in the Gregorian one, as year, month and day with a divider. It may hold
// no date (it starts empty); the first key that types, the first step and
// the popup of an empty picker start from today. A QDate is one day whatever the calendar, so
// the picked date converts without loss. The text hint is free text its
// owner keeps on it (the window's date pickers name their field with it).
class SolarDatePicker : public QDateEdit
{
    Q_OBJECT
    Q_PROPERTY(QString textHint READ textHint WRITE setTextHint)

public:
    enum class DateKind
    {
        Solar,
        Gregorian
    };

    explicit SolarDatePicker(QWidget* parent = nullptr);

    DateKind dateKind() const { return m_kind; }
    void setDateKind(DateKind kind);
    QChar divider() const { return m_divider; }
    void setDivider(QChar divider);
    QString textHint() const { return m_textHint; }
    void setTextHint(const QString& hint) { m_textHint = hint; }

    bool isEmpty() const;
    void clearDate();
    // The picked day; invalid while empty.
    QDate pickedDate() const;
    // An invalid date empties the picker.
    void setPickedDate(const QDate& date);
    // The picked day in the Gregorian calendar as yyyy, MM and dd joined by
    // Divider; empty while the picker is empty.
    QString gregorianText(QChar divider = u'/') const;

    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void applyFormat();
    // Puts today in an empty picker, its first section selected for typing over.
    void startFromToday();
    // The cursor (or selection) starts a section other than the first.
    bool atSectionStart() const;

    DateKind m_kind = DateKind::Solar;
    QChar m_divider = u'/';
    QString m_textHint;
};

} // namespace ui
