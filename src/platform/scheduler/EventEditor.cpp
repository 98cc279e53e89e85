/*
 * A dialog that edits one event through a set of named controls. The constructor builds the
 * controls and connects them, create() copies the event's values in, and OK copies them back. Each
 * control the user touches is marked, and only marked ones are read on saving, so values the
 * controls cannot show exactly survive an edit of something else. OK works on a copy of the event,
 * which replaces the original only after the checks and the write to the storage have succeeded.
 */
#include "platform/scheduler/EventEditor.h"

#include "platform/scheduler/SchedulerStorage.h"
#include "platform/scheduler/SchedulerTexts.h"
#include "platform/ui/ReadingOrder.h"
#include "platform/ui/UiServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>

namespace scheduler {

namespace {

// Choices offered for the reminder, in minutes, up to 2880 (two days). Other values held by an
// event are added when it is loaded.
const int ReminderMinutes[] = {0, 5, 10, 15, 30, 60, 120, 240, 480, 720, 1440, 2880};

// Creates a child widget and gives it an object name, by which it can be found from outside, for
// example with findChild.
template <class T> T* named(QWidget* parent, const char* name)
{
    auto* widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QLabel* caption(QWidget* parent, const char* name, SchedulerText text)
{
    QLabel* label = named<QLabel>(parent, name);
    label->setText(schedulerText(text));
    return label;
}

QPushButton* button(QWidget* parent, const char* name, SchedulerText text)
{
    QPushButton* b = named<QPushButton>(parent, name);
    b->setText(schedulerText(text));
    // Buttons in a QDialog are auto-default, so Enter would press whichever has the focus. Turning
    // this off leaves Enter to the default button.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The order matters. The title is set first because nameFieldsByTheirLabels reads it, and the
// layout must exist before anything is added to it. The resources are filled in before the change
// marks are connected, so that building the list does not count as an edit. The event's values are
// not loaded here but in create().
EventEditor::EventEditor(Event& event, QWidget* parent) : QDialog(parent), m_event(event)
{
    setObjectName(QStringLiteral("cxSchedulerEventEditorForm"));
    setWindowTitle(schedulerText(SchedulerText::EventCaption));
    m_mainLayout = new QVBoxLayout(this);
    buildControls();
    buildButtons();
    fillResources();
    connectChangeMarks();
}

EventEditor::~EventEditor() = default;

void EventEditor::buildControls()
{
    m_fields = new QGridLayout;
    m_mainLayout->addLayout(m_fields);
    // Puts the label in column 0 and the boxes side by side from column 1. Subject and location
    // pass no boxes, because theirs are added separately to span columns 1 to 3.
    const auto row = [this](int at, QLabel* label, std::initializer_list<QWidget*> boxes) {
        m_fields->addWidget(label, at, 0);
        int column = 1;
        for (QWidget* box : boxes)
            m_fields->addWidget(box, at, column++);
    };
    lbSubject = caption(this, "lbSubject", SchedulerText::Subject);
    teSubject = named<QLineEdit>(this, "teSubject");
    row(SubjectRow, lbSubject, {});
    m_fields->addWidget(teSubject, SubjectRow, 1, 1, 3);
    lbLocation = caption(this, "lbLocation", SchedulerText::Location);
    teLocation = named<QLineEdit>(this, "teLocation");
    row(LocationRow, lbLocation, {});
    m_fields->addWidget(teLocation, LocationRow, 1, 1, 3);
    lbLabel = caption(this, "lbLabel", SchedulerText::Label);
    icbLabel = named<QComboBox>(this, "icbLabel");
    // The position in the list is the label number stored in the event, so these texts must stay
    // consecutive and in the order of the numbers.
    for (int label = int(SchedulerText::LabelNone); label <= int(SchedulerText::LabelPhoneCall); ++label)
        icbLabel->addItem(schedulerText(SchedulerText(label)));
    row(LabelRow, lbLabel, {icbLabel});

    lbStartTime = caption(this, "lbStartTime", SchedulerText::StartTime);
    deStart = named<QDateEdit>(this, "deStart");
    teStart = named<QTimeEdit>(this, "teStart");
    cbAllDayEvent = named<QCheckBox>(this, "cbAllDayEvent");
    cbAllDayEvent->setText(schedulerText(SchedulerText::AllDayEvent));
    row(StartRow, lbStartTime, {deStart, teStart, cbAllDayEvent});
    lbEndTime = caption(this, "lbEndTime", SchedulerText::EndTime);
    deEnd = named<QDateEdit>(this, "deEnd");
    teEnd = named<QTimeEdit>(this, "teEnd");
    row(EndRow, lbEndTime, {deEnd, teEnd});
    for (QDateEdit* date : {deStart, deEnd}) {
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    for (QTimeEdit* time : {teStart, teEnd})
        time->setDisplayFormat(QStringLiteral("HH:mm"));

    cbReminder = named<QCheckBox>(this, "cbReminder");
    cbReminder->setText(schedulerText(SchedulerText::Reminder));
    cbReminderMinutes = named<QComboBox>(this, "cbReminderMinutes");
    // The minutes travel as item data, so loading and saving do not depend on the position or on
    // the translated text.
    for (int minutes : ReminderMinutes)
        cbReminderMinutes->addItem(schedulerMinutesText(SchedulerText::Minutes, minutes), minutes);
    m_fields->addWidget(cbReminder, ReminderRow, 0);
    m_fields->addWidget(cbReminderMinutes, ReminderRow, 1);

    // Label and list share a parent widget so that showStep can hide both at once. The task fields
    // below are grouped for the same reason.
    gbResource = named<QWidget>(this, "gbResource");
    auto* resourceLayout = new QHBoxLayout(gbResource);
    resourceLayout->setContentsMargins(0, 0, 0, 0);
    lbResource = caption(gbResource, "lbResource", SchedulerText::Resources);
    cbResources = named<QListWidget>(gbResource, "cbResources");
    cbResources->setMaximumHeight(80);
    resourceLayout->addWidget(lbResource);
    resourceLayout->addWidget(cbResources, 1);
    m_mainLayout->addWidget(gbResource);

    gbTaskComplete = named<QWidget>(this, "gbTaskComplete");
    auto* taskLayout = new QHBoxLayout(gbTaskComplete);
    taskLayout->setContentsMargins(0, 0, 0, 0);
    lbTaskComplete = caption(gbTaskComplete, "lbTaskComplete", SchedulerText::TaskComplete);
    seTaskComplete = named<QSpinBox>(gbTaskComplete, "seTaskComplete");
    seTaskComplete->setRange(0, 100);
    seTaskComplete->setSuffix(QStringLiteral("%"));
    lbTaskStatus = caption(gbTaskComplete, "lbTaskStatus", SchedulerText::TaskStatus);
    cbxTaskStatus = named<QComboBox>(gbTaskComplete, "cbxTaskStatus");
    // As with the labels, the position is cast to TaskStatus on saving, so the texts must follow
    // the order of that enumeration.
    for (int status = int(SchedulerText::StatusNotStarted); status <= int(SchedulerText::StatusDeferred);
         ++status)
        cbxTaskStatus->addItem(schedulerText(SchedulerText(status)));
    for (QWidget* w : {static_cast<QWidget*>(lbTaskComplete), static_cast<QWidget*>(seTaskComplete),
                       static_cast<QWidget*>(lbTaskStatus), static_cast<QWidget*>(cbxTaskStatus)})
        taskLayout->addWidget(w);
    m_mainLayout->addWidget(gbTaskComplete);

    meMessage = named<QPlainTextEdit>(this, "meMessage");
    // Tab leaves the message as it leaves every field.
    meMessage->setTabChangesFocus(true);
    // The stretch gives the message the height left over when the dialog grows.
    m_mainLayout->addWidget(meMessage, 1);
    nameFieldsByTheirLabels();
}

// A screen reader announces each field by the caption beside it; the times
// share their date's caption.
void EventEditor::nameFieldsByTheirLabels()
{
    // A label can have only one buddy, so the date gets it and the time box beside it is named by
    // hand below.
    const std::pair<QLabel*, QWidget*> captioned[] = {
        {lbSubject, teSubject},           {lbLocation, teLocation},     {lbLabel, icbLabel},
        {lbStartTime, deStart},           {lbEndTime, deEnd},           {lbResource, cbResources},
        {lbTaskComplete, seTaskComplete}, {lbTaskStatus, cbxTaskStatus}};
    for (const auto& [label, field] : captioned)
        label->setBuddy(field);
    // Removes the shortcut mark and the colon, which should not be read out: "&Start:" becomes
    // "Start".
    const auto captionOf = [](const QLabel* Label) {
        return Label->text().remove(u'&').remove(u':').trimmed();
    };
    teStart->setAccessibleName(captionOf(lbStartTime));
    teEnd->setAccessibleName(captionOf(lbEndTime));
    // The check box serves as the caption here, and it cannot have a buddy as a label can.
    cbReminderMinutes->setAccessibleName(cbReminder->text().remove(u'&').remove(u':').trimmed());
    cbResources->setAccessibleName(captionOf(lbResource));
    // The message has no caption of its own, so it takes the window's title.
    meMessage->setAccessibleName(windowTitle());
    // The parts of a date or a time are the arrows' to walk; Tab goes on to the next field.
    for (QWidget* field : std::initializer_list<QWidget*>{deStart, teStart, deEnd, teEnd, seTaskComplete})
        ui::passTabOn(field);
}

void EventEditor::buildButtons()
{
    auto* buttons = new QHBoxLayout;
    btnOk = button(this, "btnOk", SchedulerText::Ok);
    // Enter presses OK, since button() has turned auto-default off for all of them.
    btnOk->setDefault(true);
    btnCancel = button(this, "btnCancel", SchedulerText::Cancel);
    btnDelete = button(this, "btnDelete", SchedulerText::Delete);
    btnRecurrence = button(this, "btnRecurrence", SchedulerText::Recurrence);
    btnRecurrence->setEnabled(false);
    buttons->addWidget(btnRecurrence);
    // The stretch keeps Recurrence at the left edge and pushes the other buttons to the right.
    buttons->addStretch(1);
    for (QPushButton* b : {btnOk, btnCancel, btnDelete})
        buttons->addWidget(b);
    m_mainLayout->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, &EventEditor::okClicked);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnDelete, &QPushButton::clicked, this, &EventEditor::deleteClicked);
}

// Lists the resources of the event's storage, all unchecked; loadEventValuesIntoControls sets the
// checks later. Without a storage the list stays empty and showStep hides it.
void EventEditor::fillResources()
{
    cbResources->clear();
    if (!m_event.storage) return;
    for (const Resource& resource : m_event.storage->resources()) {
        // Passing the list to the constructor also adds the item to it and makes the list its
        // owner.
        auto* item = new QListWidgetItem(resource.name, cbResources);
        // The id is kept with the item so that checks are matched by id and not by the name shown.
        item->setData(Qt::UserRole, resource.id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The box is drawn only once a check state has been set, so unchecked has to be set
        // explicitly.
        item->setCheckState(Qt::Unchecked);
    }
}

// Connects the change signal of each editable control to setChanged. A new control needs a line
// here as well as one in the load and save methods, or its edits will not be saved.
void EventEditor::connectChangeMarks()
{
    // Returns a slot that remembers its box. The slot takes no arguments, so it fits signals of
    // different types; Qt drops the values they carry.
    const auto mark = [this](QWidget* box) { return [this, box] { setChanged(box); }; };
    connect(teSubject, &QLineEdit::textChanged, this, mark(teSubject));
    connect(teLocation, &QLineEdit::textChanged, this, mark(teLocation));
    connect(icbLabel, &QComboBox::currentIndexChanged, this, mark(icbLabel));
    connect(deStart, &QDateEdit::dateChanged, this, mark(deStart));
    connect(teStart, &QTimeEdit::timeChanged, this, mark(teStart));
    connect(deEnd, &QDateEdit::dateChanged, this, mark(deEnd));
    connect(teEnd, &QTimeEdit::timeChanged, this, mark(teEnd));
    connect(cbAllDayEvent, &QCheckBox::toggled, this, mark(cbAllDayEvent));
    connect(cbResources, &QListWidget::itemChanged, this, mark(cbResources));
    connect(seTaskComplete, &QSpinBox::valueChanged, this, mark(seTaskComplete));
    connect(cbxTaskStatus, &QComboBox::currentIndexChanged, this, mark(cbxTaskStatus));
    connect(cbReminder, &QCheckBox::toggled, this, mark(cbReminder));
    connect(cbReminderMinutes, &QComboBox::currentIndexChanged, this, mark(cbReminderMinutes));
    connect(meMessage, &QPlainTextEdit::textChanged, this, mark(meMessage));
}

// Records that a box was touched, not that its value differs: typing a letter and deleting it
// again still counts as a change. Signals raised while values are being loaded are ignored.
void EventEditor::setChanged(const QWidget* box)
{
    if (m_loading) return;
    m_changed.insert(box);
    m_modified = true;
}

void EventEditor::create()
{
    loadEventValuesIntoControls();
}

void EventEditor::showTimes(const QDateTime& start, const QDateTime& finish)
{
    deStart->setDate(start.date());
    teStart->setTime(start.time());
    deEnd->setDate(finish.date());
    teEnd->setTime(finish.time());
}

// Joins the date and time boxes into one value; finishFromBoxes does the same for the end.
QDateTime EventEditor::startFromBoxes() const
{
    return wallClock(deStart->date(), teStart->time());
}

QDateTime EventEditor::finishFromBoxes() const
{
    return wallClock(deEnd->date(), teEnd->time());
}

// The ids come in the order of the list, which is that of the storage's resources and not the
// order in which they were checked.
QVariantList EventEditor::checkedResourceIds() const
{
    QVariantList ids;
    for (int i = 0; i < cbResources->count(); ++i)
        if (cbResources->item(i)->checkState() == Qt::Checked)
            ids << cbResources->item(i)->data(Qt::UserRole);
    return ids;
}

void EventEditor::loadEventValuesIntoControls()
{
    // Setting the controls raises the same signals as typing does, and this flag keeps setChanged
    // from marking them. The former value is put back at the end, so a load inside another load
    // does not lift the guard too early.
    const bool wasLoading = std::exchange(m_loading, true);
    teSubject->setText(m_event.subject);
    teLocation->setText(m_event.location);
    // A label outside the list shows as the nearest item. As loading leaves no mark, the event
    // keeps its own number unless the user picks another.
    icbLabel->setCurrentIndex(qBound(0, m_event.label, icbLabel->count() - 1));
    showTimes(m_event.start, m_event.finish);
    cbAllDayEvent->setChecked(m_event.allDay);
    for (int i = 0; i < cbResources->count(); ++i) {
        QListWidgetItem* item = cbResources->item(i);
        item->setCheckState(m_event.hasResource(item->data(Qt::UserRole)) ? Qt::Checked : Qt::Unchecked);
    }
    seTaskComplete->setValue(m_event.taskComplete);
    cbxTaskStatus->setCurrentIndex(int(m_event.taskStatus));
    cbReminder->setChecked(m_event.reminder);
    // An event may hold a number that is not among the choices. For 45 the search gives -1, so an
    // item for 45 is appended, and the second search then finds and selects it. Without this the
    // box would show no choice at all.
    const int minutes = cbReminderMinutes->findData(m_event.reminderMinutesBeforeStart);
    if (minutes < 0)
        cbReminderMinutes->addItem(
            schedulerMinutesText(SchedulerText::Minutes, m_event.reminderMinutesBeforeStart),
            m_event.reminderMinutesBeforeStart);
    cbReminderMinutes->setCurrentIndex(cbReminderMinutes->findData(m_event.reminderMinutesBeforeStart));
    meMessage->setPlainText(m_event.message);
    m_loading = wasLoading;
}

// Copies only the marked boxes into Target and leaves its other values as they are. Target should
// therefore start as a copy of the event, as in okClicked.
void EventEditor::saveEventValuesFromControls(Event& Target)
{
    if (isChanged(teSubject)) Target.subject = teSubject->text();
    if (isChanged(teLocation)) Target.location = teLocation->text();
    if (isChanged(icbLabel)) Target.label = icbLabel->currentIndex();
    // Date and time are one value in the event, so a change to either box means reading both. The
    // end is handled in the same way.
    if (isChanged(deStart) || isChanged(teStart)) Target.start = startFromBoxes();
    if (isChanged(deEnd) || isChanged(teEnd)) Target.finish = finishFromBoxes();
    if (isChanged(cbAllDayEvent)) Target.allDay = cbAllDayEvent->isChecked();
    if (isChanged(cbResources)) Target.resourceIds = checkedResourceIds();
    if (isChanged(seTaskComplete)) Target.taskComplete = seTaskComplete->value();
    if (isChanged(cbxTaskStatus)) Target.taskStatus = TaskStatus(cbxTaskStatus->currentIndex());
    if (isChanged(cbReminder)) Target.reminder = cbReminder->isChecked();
    // Reads the item data rather than the position, which differs from the number of minutes.
    if (isChanged(cbReminderMinutes))
        Target.reminderMinutesBeforeStart = cbReminderMinutes->currentData().toInt();
    if (isChanged(meMessage)) Target.message = meMessage->toPlainText();
}

// Fits the dialog to the event: the resources show only if there are some to choose from, the task
// fields only if progress or status has left its starting value. An event not yet stored cannot be
// deleted.
void EventEditor::showStep()
{
    gbResource->setVisible(cbResources->count() > 0);
    gbTaskComplete->setVisible(m_event.taskComplete > 0 || m_event.taskStatus != TaskStatus::NotStarted);
    btnDelete->setEnabled(!isNew());
}

// Last check before the write: okClicked stops and keeps the dialog open when this returns false.
// Here all values are accepted.
bool EventEditor::acceptEventValues(const Event&)
{
    return true;
}

// showStep runs on the first showing only, when the event and the resource list are in place.
// Later showings leave the visibility of the groups as it is.
void EventEditor::showEvent(QShowEvent* event)
{
    if (!m_shown) {
        m_shown = true;
        showStep();
    }
    QDialog::showEvent(event);
}

void EventEditor::okClicked()
{
    // Edits go into a copy, so a refused check leaves the event itself untouched and the dialog
    // open for correction.
    Event values = m_event;
    saveEventValuesFromControls(values);
    // An event of no length is allowed: 10:00 to 10:00 passes, while 10:00 to 09:59 is refused
    // with a warning.
    if (values.finish < values.start) {
        ui::uiServices().message(ui::MessageKind::Warning, schedulerText(SchedulerText::WrongTimeBounds));
        return;
    }
    if (!acceptEventValues(values)) return;
    // A failed write leaves the event as it was.
    if ((m_modified || isNew()) && values.storage) values.storage->postEvent(values);
    // Reached only when the write has not thrown. An existing event with no marks skips the write,
    // whereas a new one is posted even if the user changed nothing. Without a storage the values
    // just go back into the event.
    m_event = values;
    accept();
}

void EventEditor::deleteClicked()
{
    if (!isNew() && m_event.storage) m_event.storage->deleteEvent(m_event);
    // Closes with a result of its own, so the caller can tell a deletion from OK and Cancel. A new
    // or unattached event closes the same way with nothing removed.
    done(Deleted);
}

// Tab and Shift+Tab follow the reading order first; Qt's own tab order is used when that finds no
// field to go to.
bool EventEditor::focusNextPrevChild(bool next)
{
    return ui::focusNextInReadingOrder(this, next) || QDialog::focusNextPrevChild(next);
}

} // namespace scheduler
