/*
 * Shows the due reminders as rows and turns the user's choices into calls on the shared Reminders
 * list. Rows and reminders are matched by position alone, so each action that changes the list
 * ends in refreshList(), which reads the due reminders again and rebuilds the rows. Buttons,
 * double clicks and keys lead to the same few slots, which take their targets from selectedRows().
 * The list is first filled when the window is first shown, not in the constructor.
 */
#include "platform/scheduler/ReminderWindow.h"

#include "platform/scheduler/Reminders.h"
#include "platform/scheduler/SchedulerClasses.h"
#include "platform/scheduler/SchedulerEvent.h"
#include "platform/scheduler/SchedulerTexts.h"
#include "platform/ui/NamedButton.h"
#include "platform/ui/ReadingOrder.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace scheduler {

namespace {

// Minutes offered for snoozing; each value becomes both the text and the data of a combo box
// entry.
const int SnoozeMinutes[] = {5, 10, 15, 30, 60, 120, 240, 480, 1440};

// The division drops part minutes: 59 seconds late still reads as due now, and 150 seconds late
// reads as 2 minutes overdue.
QString dueText(const QDateTime& dueAt, const QDateTime& now)
{
    const qint64 minutes = dueAt.secsTo(now) / 60;
    if (minutes <= 0) return schedulerText(SchedulerText::DueNow);
    return schedulerMinutesText(SchedulerText::Overdue, minutes);
}

QPushButton* button(QWidget* parent, const char* name, SchedulerText text)
{
    return ui::namedButton(parent, QLatin1String(name), schedulerText(text));
}

} // namespace

ReminderWindow::ReminderWindow(Reminders& reminders, QWidget* parent)
    : QDialog(parent), m_reminders(reminders)
{
    setObjectName(QStringLiteral("cxSchedulerReminderForm"));
    setWindowTitle(schedulerText(SchedulerText::RemindersCaption));
    buildControls();
}

ReminderWindow::~ReminderWindow() = default;

void ReminderWindow::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    lvItems = new QTreeWidget(this);
    lvItems->setObjectName(QStringLiteral("lvItems"));
    lvItems->setRootIsDecorated(false);
    lvItems->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A click in either column selects the whole row, so a selection always stands for whole
    // reminders.
    lvItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvItems->setHeaderLabels(
        {schedulerText(SchedulerText::SubjectColumn), schedulerText(SchedulerText::DueInColumn)});
    // The due time is never cut; the subject takes the rest.
    lvItems->header()->setStretchLastSection(false);
    lvItems->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lvItems->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // Key presses in the list pass through eventFilter() before the tree handles them.
    lvItems->installEventFilter(this);
    layout->addWidget(lvItems, 1);

    auto* row = new QHBoxLayout;
    btnDismissAll = button(this, "btnDismissAll", SchedulerText::DismissAll);
    btnOpenItem = button(this, "btnOpenItem", SchedulerText::OpenItem);
    btnDismiss = button(this, "btnDismiss", SchedulerText::Dismiss);
    row->addWidget(btnDismissAll);
    row->addStretch(1);
    row->addWidget(btnOpenItem);
    row->addWidget(btnDismiss);
    layout->addLayout(row);

    auto* snooze = new QHBoxLayout;
    cbSnoozeTime = new QComboBox(this);
    cbSnoozeTime->setObjectName(QStringLiteral("cbSnoozeTime"));
    // The minutes travel as item data, so snoozeSelected() reads a number and never parses the
    // translated text.
    for (int minutes : SnoozeMinutes)
        cbSnoozeTime->addItem(schedulerMinutesText(SchedulerText::Minutes, minutes), minutes);
    btnSnooze = button(this, "btnSnooze", SchedulerText::Snooze);
    snooze->addWidget(cbSnoozeTime, 1);
    snooze->addWidget(btnSnooze);
    layout->addLayout(snooze);
    // Announced by what they are: the reminders, and the time the snooze button puts them off.
    lvItems->setAccessibleName(schedulerText(SchedulerText::RemindersCaption));
    cbSnoozeTime->setAccessibleName(schedulerText(SchedulerText::Snooze));

    // The slot is virtual, so a subclass's override also runs on selection changes.
    connect(lvItems, &QTreeWidget::itemSelectionChanged, this, &ReminderWindow::updateControlsState);
    connect(lvItems, &QTreeWidget::currentItemChanged, this, &ReminderWindow::listChanged);
    connect(lvItems, &QTreeWidget::itemDoubleClicked, this, &ReminderWindow::openItem);
    connect(btnDismiss, &QPushButton::clicked, this, &ReminderWindow::dismissSelected);
    connect(btnDismissAll, &QPushButton::clicked, this, &ReminderWindow::dismissAll);
    connect(btnOpenItem, &QPushButton::clicked, this, &ReminderWindow::openItem);
    connect(btnSnooze, &QPushButton::clicked, this, &ReminderWindow::snoozeSelected);
}

// The pointer leads into the list held by Reminders and must not be kept across a refresh, dismiss
// or snooze, which change that list.
const Reminder* ReminderWindow::reminderAt(int row) const
{
    const auto& items = m_reminders.items();
    return row >= 0 && row < items.size() ? &items.at(row) : nullptr;
}

QList<int> ReminderWindow::selectedRows() const
{
    QList<int> rows;
    for (QTreeWidgetItem* item : lvItems->selectedItems())
        rows << lvItems->indexOfTopLevelItem(item);
    // The tree gives no promise about the order of selected items; dismissing and snoozing rely on
    // ascending rows to walk them backwards.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// One time serves both the query and the overdue texts, so a row cannot be judged due at one
// moment and described at another.
void ReminderWindow::refreshList()
{
    const QDateTime now = currentWallClock();
    m_reminders.refresh(now);
    // Clearing and refilling would otherwise fire selection and current-item signals while the
    // rows are incomplete. With them blocked, the button update and listChanged() have to be
    // called by hand at the end, once each.
    const QSignalBlocker blocker(lvItems);
    lvItems->clear();
    for (const Reminder& reminder : m_reminders.items())
        new QTreeWidgetItem(lvItems, {reminder.event->subject, dueText(reminder.dueAt, now)});
    if (lvItems->topLevelItemCount() > 0) lvItems->setCurrentItem(lvItems->topLevelItem(0));
    updateControlsState();
    emit listChanged();
}

void ReminderWindow::showStep()
{
    refreshList();
}

// Dismiss and Snooze take any number of selected rows, Open Item needs exactly one, and Dismiss
// All depends only on the list having rows.
void ReminderWindow::updateControlsState()
{
    const int selected = int(lvItems->selectedItems().size());
    btnDismiss->setEnabled(selected > 0);
    btnSnooze->setEnabled(selected > 0);
    btnOpenItem->setEnabled(selected == 1);
    btnDismissAll->setEnabled(lvItems->topLevelItemCount() > 0);
}

void ReminderWindow::showEvent(QShowEvent* event)
{
    // Only the first show runs the show step; hiding and showing the window again keeps the rows
    // it had. Waiting until here also lets a subclass's showStep() run, which a call from the base
    // constructor could not reach.
    if (!m_shown) {
        m_shown = true;
        showStep();
    }
    QDialog::showEvent(event);
}

void ReminderWindow::openItem()
{
    const QList<int> rows = selectedRows();
    if (rows.size() != 1) return;
    // The editor may delete the event, so neither the reminder nor its event is touched after this
    // call. The refresh that follows runs even after Cancel and replaces the old entries.
    if (const Reminder* reminder = reminderAt(rows.first())) editEvent(*reminder->event, this);
    refreshList();
}

void ReminderWindow::dismissSelected()
{
    const QList<int> rows = selectedRows();
    // Working from the last row up keeps the remaining indexes right: with rows 1 and 3 selected,
    // removing 1 first would move 3 to 2.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        m_reminders.dismiss(*it);
    refreshList();
}

void ReminderWindow::dismissAll()
{
    m_reminders.dismissAll();
    refreshList();
}

void ReminderWindow::snoozeSelected()
{
    const QList<int> rows = selectedRows();
    const int minutes = cbSnoozeTime->currentData().toInt();
    // Read once, so all the selected reminders come due again at the same moment.
    const QDateTime now = currentWallClock();
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        m_reminders.snooze(*it, minutes, now);
    refreshList();
}

void ReminderWindow::listKeyPressed(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        openItem();
    else if (event->key() == Qt::Key_Delete)
        dismissSelected();
}

// Returning true ends the handling of these three keys here; otherwise Enter could go on to the
// dialog and press its default button as well. Other keys and other objects take the normal path.
bool ReminderWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lvItems && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Delete) {
            listKeyPressed(key);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool ReminderWindow::focusNextPrevChild(bool next)
{
    // The dialog's own tab order is the fallback when the reading-order walk reports that it did
    // not move the focus.
    return ui::focusNextInReadingOrder(this, next) || QDialog::focusNextPrevChild(next);
}

} // namespace scheduler
