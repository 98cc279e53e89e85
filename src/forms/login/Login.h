#pragma once

#include "forms/base/FormMLU.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The login window: identifies the user against USER, applies the module
// gate, sets the logged-in identity and the UI language, and forces the
// change of a temporary password. Closing it without a login ends the run.
class TFLogin : public TFormML
{
    Q_OBJECT

public:
    explicit TFLogin(QWidget* Owner = nullptr);

    void FormCreate() override;
    void FormShow() override;
    void FormClose(TCloseAction& Action) override;
    void FormKeyDown(QKeyEvent* Event, int& Key) override;

    virtual void BtnOkClick();
    void btnCancelClick();
    void EUserKoduEnter();
    virtual void EUserKoduExit();
    void EUserKoduKeyDown(QKeyEvent* Event, int& Key);
    void DBLLangPropertiesChange();
    // Both edits upper-case without the web login, as typed with it.
    void UserKoduSifreCharCaseAyarla();

    QLineEdit* EUserKodu;
    QLineEdit* ESifre;
    QComboBox* DBLLang; // LANGCODE values, LANGNAME shown
    QLabel* lblKodu;
    QLabel* lblPwd;
    QLabel* lblDil;
    QPushButton* BtnOk;
    QPushButton* btnCancel;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    // The captions of the creation step.
    virtual void SetCaptions();
    QWidget* Body; // the edits' panel; the company login adds its row there

private:
    void OpenLanguageList();
    void ShowRefusal(const class TLoginRefused& Refusal);
    void FinishLogin(const QString& TypedPassword);
    void TranslateMainWindows();
    void SetIdleTimer(bool Start);
};
