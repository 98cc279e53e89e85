#include "forms/dialogs/RSor.h"

#include "core/FtpHook.h"
#include "core/ProgramGlobals.h"
#include "core/security/Passwords.h"
#include "forms/dialogs/UploadAccessCode.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The report's design file, relative to the program folder.
QString currentDesignFile()
{
    return QStringLiteral("FR3\\") + CurrentReportName;
}

QPushButton* newButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

} // namespace

TFRSor::TFRSor(QWidget* Owner) : TFormML(Owner)
{
    setObjectName(QStringLiteral("FRSor"));
    auto* layout = new QVBoxLayout(this);
    BtnEkran = resultButton(QStringLiteral("BtnEkran"), QStringLiteral("&Ekranda Göster"), rsScreen);
    BtnDizayn = resultButton(QStringLiteral("BtnDizayn"), QStringLiteral("&Dizayn"), rsDesign);
    BtnYazdir = resultButton(QStringLiteral("BtnYazdir"), QStringLiteral("&Yazdır"), rsPrint);
    BtnMail = resultButton(QStringLiteral("BtnMail"), QStringLiteral("E-&Mail"), rsMail);
    BtnVazgec = resultButton(QStringLiteral("BtnVazgec"), QStringLiteral("&Vazgeç"), rsCancel);
    for (QPushButton* button : {BtnEkran, BtnDizayn, BtnYazdir, BtnMail, BtnVazgec})
        layout->addWidget(button);
    BtnEkran->setDefault(true);
    SetCancelButton(BtnVazgec);

    auto* ftpBar = new QHBoxLayout;
    BtnFtp = newButton(QStringLiteral("BtnFtp"), QStringLiteral("FTP"), this);
    BtnFtp->setToolTip(QStringLiteral("FTP den Güncelle"));
    BtnUpload = newButton(QStringLiteral("BtnUpload"), QStringLiteral("&Upload"), this);
    ftpBar->addWidget(BtnFtp);
    ftpBar->addWidget(BtnUpload);
    layout->addLayout(ftpBar);
    connect(BtnFtp, &QPushButton::clicked, this, [this] { BtnFtpClick(); });
    connect(BtnUpload, &QPushButton::clicked, this, [this] { BtnUploadClick(); });
}

QPushButton* TFRSor::resultButton(const QString& Name, const QString& Caption, int Result)
{
    QPushButton* button = newButton(Name, Caption, this);
    button->setMinimumWidth(180);
    connect(button, &QPushButton::clicked, this, [this, Result] { SetModalResult(Result); });
    return button;
}

void TFRSor::FormShow()
{
    TFormML::FormShow();
    BtnDizayn->setToolTip(CurrentReportName);
    BtnEkran->setFocus();
}

void TFRSor::BtnFtpClick()
{
    if (AskMainSystemPassword()) FtpDosyalariIndir(currentDesignFile(), QString());
}

void TFRSor::BtnUploadClick()
{
    if (AskUploadAccessCode()) FtpDosyalariYukle(currentDesignFile(), QString());
}
