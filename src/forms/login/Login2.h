#pragma once

#include "forms/login/Login.h"

#include <memory>

class TDDSet;
class TCompanyCombo;

// The company login: the login with a list of the companies of the setup
// database. Picking a company switches the main connection to its database
// before the user is checked there.
class TFLogin2 : public TFLogin
{
    Q_OBJECT

public:
    explicit TFLogin2(QWidget* Owner = nullptr);
    ~TFLogin2() override;

    void FormShow() override;
    void BtnOkClick() override;
    void EUserKoduExit() override;
    void DBLSIRKETExit();
    void DBLSIRKETPropertiesInitPopup();

    // The chosen company's SIRKETID; empty without a choice.
    QString ChosenCompanyId() const;

    QComboBox* DBLSIRKET; // SIRKETID values, SIRKETADI shown
    QLabel* lblSIRKET;
    std::unique_ptr<TDDSet> tSIRKETLER;

protected:
    void SetCaptions() override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // Switches to the chosen company and reads its web-login setting.
    void SelectChosenCompany();
    void OpenCompanies();
    void FillCompanyList();
    void ShowCompanyList(bool Show);
};
