/*
 * Takes a password and hands it over through SifreGirildi and Sifre. Both are set before the
 * inherited click handler runs, so they are already valid when that handler ends the dialog.
 */
#include "forms/dialogs/SifreGir.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFSifreGir::TFSifreGir(QWidget* Owner) : TFSimple(Owner)
{
    setObjectName(QStringLiteral("FSifreGir"));
    setWindowTitle(QStringLiteral("Şifre Giriş"));
    resize(360, 190);
    BtnPost->setText(QStringLiteral("&Tamam"));

    auto* layout = new QVBoxLayout(Panel3);
    GBSifre = new QGroupBox(QStringLiteral("Sistem Şifrenizi Giriniz."), Panel3);
    GBSifre->setObjectName(QStringLiteral("GBSifre"));
    auto* groupLayout = new QVBoxLayout(GBSifre);
    ESifre = new QLineEdit(GBSifre);
    ESifre->setObjectName(QStringLiteral("ESifre"));
    ESifre->setEchoMode(QLineEdit::Password);
    groupLayout->addWidget(ESifre);
    layout->addWidget(GBSifre);
    // Focus given to the dialog goes on to the edit, so typing can start at once.
    setFocusProxy(ESifre);
}

// OK is the default button: Enter presses it.
void TFSifreGir::FormKeyDown(QKeyEvent* Event, int& Key)
{
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        Key = 0;
        BtnPost->click();
        return;
    }
    TFSimple::FormKeyDown(Event, Key);
}

void TFSifreGir::BtnPostClick()
{
    // True even when the edit is empty, which tells an empty password from a cancelled entry.
    SifreGirildi = true;
    Sifre = ESifre->text();
    TFSimple::BtnPostClick();
}

void TFSifreGir::BtnVazgecClick()
{
    SifreGirildi = false;
    Sifre.clear();
    TFSimple::BtnVazgecClick();
}
