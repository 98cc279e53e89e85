#pragma once

#include "forms/base/FormsGlobals.h"

#include "platform/scheduler/EventEditor.h"

class QLabel;
class QPushButton;

// The place reservation editor: a place (the event's resource) booked for a
// guest staying in the hotel (the subject) with the guest's room number (the
// location), chosen from the staying-guest list. A new reservation lasts the
// configured period; saving over another reservation of the same place asks
// first.
class TFYerRezervasyonEdit : public scheduler::EventEditor
{
    Q_OBJECT

public:
    TFYerRezervasyonEdit(scheduler::Event& Event, QWidget* Owner = nullptr);

    void btnMisafirClick();
    void onFormShow();
    // The guest list's choice: the guest's name and room number.
    void TakeGuest(const QString& Subject, const QString& Location);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QPushButton* btnMisafir;
    QString FSubject;
    QString FLocation;
    bool FisNew = false;
    // The proposed finish of a new reservation (wall-clock date and time).
    QDateTime FEnd;

protected:
    void loadEventValuesIntoControls() override;
    void showStep() override;
    bool acceptEventValues(const scheduler::Event& Values) override;

private:
    void ApplyCaptions();
    void AddLabels();
    bool FGuestTaken = false;
};

// FYerRezervasyonEdit: rows of forms/base/FormsGlobals.def.

// The minutes of a new reservation: CONFIG "Ajanda"/"Default Minutes Period"
// (default "45"), 45 when it is not a number.
int DefaultMinutesPeriod();

// The reservation unit's start-up (after the calendar unit's): this editor
// becomes the scheduler's event editor, the guest list a window class.
void RegisterYerRezervasyonEdit();
