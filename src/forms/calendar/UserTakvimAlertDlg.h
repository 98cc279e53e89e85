#pragma once

#include "platform/scheduler/ReminderWindow.h"

class QPushButton;
class QTreeWidget;

// The user calendar's reminder window: the due reminders with their firm and
// project (custom fields "FIRMA" and "PROJE") in a list of its own over the
// hidden base list, and "Tamamlandı", which marks the one selected task done.
class TFUserTakvimAlertDlg : public scheduler::ReminderWindow
{
    Q_OBJECT

public:
    TFUserTakvimAlertDlg(scheduler::Reminders& Reminders, QWidget* Owner = nullptr);

    // The visible list takes the base list's items with each event's firm and project.
    void AssignLists();

    void btnTamamlandiClick();
    void cxListView1SelectItem();
    void lvItemsChange();

    QPushButton* btnTamamlandi;
    QTreeWidget* cxListView1;

protected:
    void showStep() override;
    void updateControlsState() override;

private:
    void BuildControls();
    bool FFollowing = false;
};
