#pragma once

#include "forms/base/FormsGlobals.h"

#include "platform/scheduler/EventEditor.h"

class QFrame;
class QLabel;
class QPushButton;
class LookupComboBox;

// FirmaIdToSet, ProjeIdToSet, ResourcesLocked, AssignUserResource: rows of forms/base/FormsGlobals.def.

// The user calendar's event editor: the scheduler's editor with a firm and a
// project on each event (custom fields "FirmaId" and "ProjeId") from the
// front-office lookup lists, and "Yaptım", which marks a task done.
class TFUserTakvimDlg : public scheduler::EventEditor
{
    Q_OBJECT

public:
    TFUserTakvimDlg(scheduler::Event& Event, QWidget* Owner = nullptr);

    void create() override;

    void FormShow();
    void cxButton1Click();
    void txtFirmaPropertiesEditValueChanged();
    void txtProjePropertiesEditValueChanged();
    void txtProjePropertiesInitPopup();

    QWidget* Panel2;
    QFrame* Bevel9;
    QLabel* Label1;
    QLabel* Label2;
    LookupComboBox* txtFirma;
    LookupComboBox* txtProje;
    QPushButton* cxButton1;

protected:
    void loadEventValuesIntoControls() override;
    void saveEventValuesFromControls(scheduler::Event& Target) override;
    void showStep() override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void BuildTopPanel();
    void PlaceDoneButton();
    void BindLookupLists();
    void ApplyPreselection();
    void AssignUserDefaults();
    // The FIRMAID of a project of the list; null when the list lacks it.
    QVariant FirmOfProject(const QVariant& ProjectId) const;
    void ShowLoadError(const QString& Error);
};

// The calendar unit's start-up: the user calendar's editor and reminder
// window become the scheduler's editor classes.
void RegisterUserTakvimDlg();
