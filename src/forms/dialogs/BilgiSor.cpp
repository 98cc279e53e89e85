/*
 * Asks for one line of text: the edit gets the focus on show, and the two buttons end the dialog
 * with mrOk or mrCancel. Both clicks run through ui::guarded, and the caller reads TEdit
 * afterwards.
 */
#include "forms/dialogs/BilgiSor.h"

#include "forms/base/RaiseError.h"
#include "platform/ui/GuardedHandler.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFBilgiSor::TFBilgiSor(QWidget* Owner) : TFormML(Owner)
{
    setObjectName(QStringLiteral("FBilgiSor"));
    setWindowTitle(QStringLiteral("Bilgi Sor"));
    resize(360, 140);
    auto* layout = new QVBoxLayout(this);
    GBBaslik = new QGroupBox(QStringLiteral("Adını Giriniz"), this);
    GBBaslik->setObjectName(QStringLiteral("GBBaslik"));
    auto* groupLayout = new QVBoxLayout(GBBaslik);
    TEdit = new QLineEdit(GBBaslik);
    TEdit->setObjectName(QStringLiteral("TEdit"));
    groupLayout->addWidget(TEdit);
    layout->addWidget(GBBaslik);

    auto* buttons = new QHBoxLayout;
    BtnOnayla = new QPushButton(QStringLiteral("&Onayla"), this);
    BtnOnayla->setObjectName(QStringLiteral("BtnOnayla"));
    BtnOnayla->setDefault(true);
    BtnVazgec = new QPushButton(QStringLiteral("&Vazgeç"), this);
    BtnVazgec->setObjectName(QStringLiteral("BtnVazgec"));
    // Push buttons in a dialog are auto-default, so Enter would press this one while it has the
    // focus. Switched off, Enter stays with BtnOnayla.
    BtnVazgec->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(BtnOnayla);
    buttons->addWidget(BtnVazgec);
    layout->addLayout(buttons);
    SetCancelButton(BtnVazgec);

    connect(BtnOnayla, &QPushButton::clicked, this, ui::guarded([this] { BtnOnaylaClick(); }));
    connect(BtnVazgec, &QPushButton::clicked, this, ui::guarded([this] { BtnVazgecClick(); }));
}

void TFBilgiSor::FormShow()
{
    TFormML::FormShow();
    TEdit->setFocus();
}

void TFBilgiSor::BtnOnaylaClick()
{
    // Only a zero-length text is refused; a single space passes, since nothing is trimmed.
    // RaiseError has to leave the method here, or the next line would still close with mrOk.
    if (TEdit->text().isEmpty()) RaiseError(QStringLiteral("Lütfen Veritabanı Adını Giriniz."));
    SetModalResult(mrOk);
}

void TFBilgiSor::BtnVazgecClick()
{
    SetModalResult(mrCancel);
}
