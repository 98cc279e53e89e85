#pragma once

#include "forms/base/FormMLU.h"

class QPushButton;

// The output question before a report runs: screen, design, print, mail or
// cancel, and the report design's FTP download and upload.
class TFRSor : public TFormML
{
    Q_OBJECT

public:
    // The modal results of the output buttons.
    enum TResult : int
    {
        rsScreen = 11,
        rsCancel = 12,
        rsDesign = 13,
        rsPrint = 14,
        rsMail = 15,
    };

    explicit TFRSor(QWidget* Owner = nullptr);

    void FormShow() override;
    // Downloads the report's design after the main system password.
    void BtnFtpClick();
    // Uploads the report's design after the upload access code.
    void BtnUploadClick();

    QPushButton* BtnEkran;
    QPushButton* BtnDizayn;
    QPushButton* BtnYazdir;
    QPushButton* BtnMail;
    QPushButton* BtnVazgec;
    QPushButton* BtnFtp;
    QPushButton* BtnUpload;

private:
    QPushButton* resultButton(const QString& Name, const QString& Caption, int Result);
};
