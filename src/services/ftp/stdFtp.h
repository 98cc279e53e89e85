#pragma once

#include "services/ServicesGlobals.h"

#include "forms/base/FormMLU.h"
#include "platform/net/FtpClient.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// The FTP transfer window: the connection state, one list of the files that
// arrived or went and one list of the failures with their reasons.
class TFStdFtp : public TFormML
{
    Q_OBJECT

public:
    explicit TFStdFtp(QWidget* Owner = nullptr);
    ~TFStdFtp() override;

    net::FtpClient ftp;
    QPlainTextEdit* mmGeldi;
    QLabel* pnlStatus;
    QPlainTextEdit* mmGelmedi;
    QPushButton* btnKapat;
    QProgressBar* Image1; // runs while a list download works

    // An empty argument takes the unit's stored value.
    bool ftpConnect(const QString& aHost, const QString& aUsername, const QString& aPassword);
    bool ftpChangeDir(const QString& aPath);
    bool ftpMakeDir(const QString& aPath);
    // Remote SFName to the local path TFName, through a "temp_" file; an existing
    // file is kept under its time-stamped name.
    bool DosyaIndir(const QString& SFName, const QString& TFName);
    // Local TFName to the remote SFName; an existing remote file moves under "SIL_".
    bool DosyaYukle(const QString& SFName, const QString& TFName);
    // Remote base folder + AktifDir + SFName and program folder + AktifDir + TFName.
    bool DosyaIndir_ftpSetup(const QString& SFName, const QString& TFName, const QString& AktifDir);
    bool DosyaYukle_ftpSetup(const QString& SFName, const QString& TFName, const QString& AktifDir);
    // The remote folder SDirName (relative to the current one) with its sub-folders into TDirName.
    bool DizinIndir(const QString& SDirName, const QString& TDirName);
    // A setup archive from aFtpPath, unpacked into program folder + aLocalPath.
    bool FTPdenVersiyonYukle(const QString& Ahost, const QString& Ausername, const QString& Apassword,
                             const QString& aFtpPath, const QString& aLocalPath, const QString& aSetupFile);

    void btnKapatClick();
    void FormDestroy() override;

    void SetStatusText(const QString& Text);
    QString StatusText() const;
    // Adds a line to mmGelmedi; every failure of a transfer adds one.
    void AddFailure(const QString& Line);
    int FailureCount() const { return FFailures; }
    void StartAnimation();
    // Empties both lists and the status text.
    void ClearLists();

private:
    void AddArrived(const QString& Line);
    bool KeepOldFile(const QString& Target, QString& Backup);
    bool PutInPlace(const QString& Temporary, const QString& Target, const QString& Backup);
    void MakeRemoteFolders(const QString& Folder);
    bool DizinIndirEntries(const QString& SDirName, const QString& TDirName);

    int FFailures = 0;
};

// FStdFtp: rows of services/ServicesGlobals.def.
