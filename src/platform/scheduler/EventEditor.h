#pragma once

#include "platform/scheduler/SchedulerEvent.h"

#include <QDialog>
#include <QSet>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTimeEdit;
class QVBoxLayout;

namespace scheduler {

// The scheduler's event editor: subject, location, label, start and end date
// and time, all-day, resources, task complete and status, reminder and
// message, with OK, Cancel, Delete and Recurrence (recurring events are not
// built: the button stays disabled).
//
// The editor is made in two steps: the constructor builds the controls,
// create() loads the event into them (subclasses extend create, the load,
// save and show steps). A box changed by the user or by code outside the
// load step gets a changed mark; the save step writes only the marked boxes.
// OK refuses a finish before the start, writes the boxes into a copy of the
// event, lets acceptEventValues() refuse it, and then stores the event.
class EventEditor : public QDialog
{
    Q_OBJECT

public:
    // The result of exec() after Delete.
    static constexpr int Deleted = 3;

    EventEditor(Event& event, QWidget* parent = nullptr);
    ~EventEditor() override;

    Event& event() const { return m_event; }
    bool isNew() const { return m_event.isNew(); }
    bool modified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }
    bool isChanged(const QWidget* box) const { return m_changed.contains(box); }
    void setChanged(const QWidget* box);

    // Runs the load step; the constructor leaves it to the maker.
    virtual void create();

    // The boxes' start and end as wall-clock date-times.
    QDateTime startFromBoxes() const;
    QDateTime finishFromBoxes() const;
    // Shows a start and a finish in the date and time boxes.
    void showTimes(const QDateTime& start, const QDateTime& finish);
    // The resource ids ticked in the resource box.
    QVariantList checkedResourceIds() const;

    // The layout the editor's parts stand in; subclasses add above or below.
    QVBoxLayout* mainLayout() const { return m_mainLayout; }
    QGridLayout* fieldsLayout() const { return m_fields; }

    // Rows of fieldsLayout() (column 0 holds the caption).
    enum Row
    {
        SubjectRow,
        LocationRow,
        LabelRow,
        StartRow,
        EndRow,
        ReminderRow,
        RowCount
    };

    // Components.
    QLabel* lbSubject;
    QLineEdit* teSubject;
    QLabel* lbLocation;
    QLineEdit* teLocation;
    QLabel* lbLabel;
    QComboBox* icbLabel;
    QLabel* lbStartTime;
    QDateEdit* deStart;
    QTimeEdit* teStart;
    QLabel* lbEndTime;
    QDateEdit* deEnd;
    QTimeEdit* teEnd;
    QCheckBox* cbAllDayEvent;
    QWidget* gbResource;
    QLabel* lbResource;
    QListWidget* cbResources;
    QWidget* gbTaskComplete;
    QLabel* lbTaskComplete;
    QSpinBox* seTaskComplete;
    QLabel* lbTaskStatus;
    QComboBox* cbxTaskStatus;
    QCheckBox* cbReminder;
    QComboBox* cbReminderMinutes;
    QPlainTextEdit* meMessage;
    QPushButton* btnOk;
    QPushButton* btnCancel;
    QPushButton* btnDelete;
    QPushButton* btnRecurrence;

protected:
    // Event values into the boxes (no changed marks).
    virtual void loadEventValuesIntoControls();
    // The marked boxes' values into Target.
    virtual void saveEventValuesFromControls(Event& Target);
    // Before the editor first shows: the groups by the storage's resources and the event's kind.
    virtual void showStep();
    // Called with the values OK is about to store; false keeps the editor open with nothing stored.
    virtual bool acceptEventValues(const Event& values);

    void showEvent(QShowEvent* event) override;
    // Tab and Shift+Tab walk the controls in reading order.
    bool focusNextPrevChild(bool next) override;
    // The widget's event handler beside the editor's event().
    using QDialog::event;

private:
    void buildControls();
    void nameFieldsByTheirLabels();
    void buildButtons();
    void connectChangeMarks();
    void fillResources();
    void okClicked();
    void deleteClicked();

    Event& m_event;
    QVBoxLayout* m_mainLayout;
    QGridLayout* m_fields;
    QSet<const QWidget*> m_changed;
    bool m_loading = false;
    bool m_modified = false;
    bool m_shown = false;
};

} // namespace scheduler
