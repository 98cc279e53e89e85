/*
 * Asks what to do with a report and answers through the modal result, one TResult value for each
 * output button. The FTP and upload buttons act on the design file of CurrentReportName instead,
 * each behind its own password question, and leave the dialog open. The report name is a global
 * that is read when needed, so it has to be set before the dialog is shown.
 */
#include "forms/dialogs/RSor.h"

#include "core/FtpHook.h"
#include "core/security/Passwords.h"
#include "core/state/ProgramGlobals.h"
#include "forms/dialogs/UploadAccessCode.h"
#include "platform/ui/GuardedHandler.h"
#include "platform/ui/NamedButton.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The report's design file, relative to the program folder.
QString currentDesignFile()
{
    // For a CurrentReportName of "Liste.fr3" this gives "FR3\Liste.fr3".
    return QStringLiteral("FR3\\") + CurrentReportName;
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
    // Together with the focus set in FormShow, this makes Enter choose the screen output.
    BtnEkran->setDefault(true);
    SetCancelButton(BtnVazgec);

    auto* ftpBar = new QHBoxLayout;
    BtnFtp = ui::namedButton(this, QStringLiteral("BtnFtp"), QStringLiteral("FTP"));
    BtnFtp->setToolTip(QStringLiteral("FTP den Güncelle"));
    BtnUpload = ui::namedButton(this, QStringLiteral("BtnUpload"), QStringLiteral("&Upload"));
    ftpBar->addWidget(BtnFtp);
    ftpBar->addWidget(BtnUpload);
    layout->addLayout(ftpBar);
    connect(BtnFtp, &QPushButton::clicked, this, ui::guarded([this] { BtnFtpClick(); }));
    connect(BtnUpload, &QPushButton::clicked, this, ui::guarded([this] { BtnUploadClick(); }));
}

// Creates a button whose click closes the dialog with Result. The lambda holds its own copy of the
// number, so one helper serves all five buttons; placing the button in the layout is left to the
// constructor.
QPushButton* TFRSor::resultButton(const QString& Name, const QString& Caption, int Result)
{
    QPushButton* button = ui::namedButton(this, Name, Caption);
    button->setMinimumWidth(180);
    connect(button, &QPushButton::clicked, this, ui::guarded([this, Result] { SetModalResult(Result); }));
    return button;
}

void TFRSor::FormShow()
{
    TFormML::FormShow();
    // Set at each show and not in the constructor, because the current report may have changed in
    // between.
    BtnDizayn->setToolTip(CurrentReportName);
    BtnEkran->setFocus();
}

void TFRSor::BtnFtpClick()
{
    // The download starts only when the password question returns true; otherwise nothing happens
    // and the dialog stays.
    if (AskMainSystemPassword()) FtpDosyalariIndir(currentDesignFile(), QString());
}

void TFRSor::BtnUploadClick()
{
    if (AskUploadAccessCode()) FtpDosyalariYukle(currentDesignFile(), QString());
}
