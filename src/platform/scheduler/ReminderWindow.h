#pragma once

#include <QDialog>

class QComboBox;
class QKeyEvent;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace scheduler {

class Reminders;
struct Reminder;

// The scheduler's reminder window: the due reminders in lvItems (subject and
// how long ago each fell due), Dismiss, Dismiss All, Open Item and Snooze
// with its time. Item i of lvItems is reminder i of the list. The show step
// fills the list; the control-state step enables the buttons by the
// selection; subclasses extend both.
class ReminderWindow : public QDialog
{
    Q_OBJECT

public:
    ReminderWindow(Reminders& reminders, QWidget* parent = nullptr);
    ~ReminderWindow() override;

    Reminders& reminders() const { return m_reminders; }
    // The reminder of an lvItems row; null for a row out of range.
    const Reminder* reminderAt(int row) const;
    // Rows of lvItems that are selected, in order.
    QList<int> selectedRows() const;

    // Reads the due reminders again and fills lvItems.
    void refreshList();
    // Enter opens the item, Delete dismisses it.
    void listKeyPressed(QKeyEvent* event);
    void openItem();

    QTreeWidget* lvItems;
    QPushButton* btnDismiss;
    QPushButton* btnDismissAll;
    QPushButton* btnOpenItem;
    QPushButton* btnSnooze;
    QComboBox* cbSnoozeTime;

signals:
    // lvItems was filled again or its current item moved.
    void listChanged();

protected:
    virtual void showStep();
    virtual void updateControlsState();

    void showEvent(QShowEvent* event) override;
    // Tab and Shift+Tab walk the controls in reading order.
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void dismissSelected();
    void dismissAll();
    void snoozeSelected();

    Reminders& m_reminders;
    bool m_shown = false;
};

} // namespace scheduler
