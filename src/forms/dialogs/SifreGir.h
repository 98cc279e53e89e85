#pragma once

#include "forms/base/SIMPLE.h"

class QGroupBox;
class QLineEdit;

// The password entry: one masked edit under "Sistem Şifrenizi Giriniz.".
// OK keeps the typed text in Sifre; cancel clears it. Core's password
// prompts open it by class name and read SifreGirildi and Sifre.
class TFSifreGir : public TFSimple
{
    Q_OBJECT
    Q_PROPERTY(bool SifreGirildi READ IsSifreGirildi)
    Q_PROPERTY(QString Sifre READ GetSifre)
    Q_PROPERTY(bool Modal READ IsModal WRITE SetModal)

public:
    explicit TFSifreGir(QWidget* Owner = nullptr);

    void FormKeyDown(QKeyEvent* Event, int& Key) override;
    void BtnPostClick() override;
    void BtnVazgecClick() override;

    bool SifreGirildi = false;
    QString Sifre;

    QGroupBox* GBSifre;
    QLineEdit* ESifre;

private:
    bool IsSifreGirildi() const { return SifreGirildi; }
    QString GetSifre() const { return Sifre; }
    bool IsModal() const { return Modal; }
    void SetModal(bool Value) override { Modal = Value; }
};
