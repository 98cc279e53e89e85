#pragma once

#include "forms/base/FormMLU.h"

class QLabel;
class QPushButton;
class QToolButton;

// The dialog base: a title band with the caption, a client area and a button
// bar with save and cancel. Enter moves to the next field; the buttons never
// take Return. A dialog shown without Modal is freed when it closes.
class TFSimple : public TFormML
{
    Q_OBJECT

public:
    explicit TFSimple(QWidget* Owner = nullptr);

    TRoutedFormKind RoutedFormKind() const override { return TRoutedFormKind::Dialog; }
    void SetModal(bool AModal) override { Modal = AModal; }
    void SetFCSRFilitre(const QString& Filter) override { FCSRFilitre = Filter; }

    void FormCreate() override;
    void FormShow() override;
    void FormKeyDown(QKeyEvent* Event, int& Key) override;
    void FormClose(TCloseAction& Action) override;
    void FormDestroy() override;
    virtual void BtnPostClick();
    virtual void BtnVazgecClick();
    void SBHelpClick();

    // Applies the rights row of user or group code UG for the form caption FC.
    void Yetkilendirme(const QString& UG, const QString& FC);
    // Records the caption in Users.Cfg when caption recording is on.
    void CaptionKaydet();
    // Hooks for descendants.
    virtual void FormTasariminiYukle() {}
    virtual void FExcuteScript(const QString& ARoutineName) { Q_UNUSED(ARoutineName); }

    // Set by openers before showing the dialog modally.
    bool Modal = false;
    // The form router's filter argument.
    QString FCSRFilitre;

    QWidget* Panel1;  // bottom bar
    QLabel* Panel2;   // title band
    QWidget* Panel3;  // client area: descendants put their controls here
    QWidget* Panel44; // right part of the bottom bar
    QPushButton* BtnPost;
    QPushButton* BtnVazgec;
    QToolButton* SBHelp;
    QToolButton* btnStartDesign;

protected:
    bool UsesSolarPickers() const override { return true; }

private:
    void NoButtonTakesReturn();
    void ApplyRightsToDataControls(bool CanEdit);
};
