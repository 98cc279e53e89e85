#pragma once

#include "forms/base/SIMPLE.h"

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QListWidget;
class QPushButton;
class QWidget;
class MasterDataSet;
struct TFileReportChooserRequest;
namespace grid {
class GridTableView;
}

// The file report chooser of the list forms: the designs of a report folder
// to screen, printer or mail, once or once per selected row; for users of
// level 5 and above also design, create, copy, rename, delete, a pinned
// printer and the FTP exchange of the folder.
class TFRaporSec : public TFSimple
{
    Q_OBJECT

public:
    explicit TFRaporSec(QWidget* Owner = nullptr);
    ~TFRaporSec() override;

    // Loads the selected design into FFastReport3 and fills its titles; false without a selection.
    virtual bool RaporuYukle();

    void FormShow() override;
    void btnekranClick();
    void SBYazdirClick();
    void SBMailClick();
    void RFLBChange();
    void TasarimExecute();
    void YeniRaporExecute();
    void KopyalaExecute();
    void YenidenAdlandirExecute();
    void RaporSilExecute();
    void PrnYaziciSabitleExecute();
    void btnguncelleClick();
    void btnUploadClick();
    void BtnVazgecClick() override;

    // The file list's folder; the first file is selected.
    void SetFolder(const QString& Folder);
    QString Folder() const { return FFolder; }
    // The selected file's full name; empty without a selection.
    QString SelectedFile() const;
    // Lists the folder again, keeping the selection when the file is still there.
    void RefreshList();

    QString setup_altdizin;
    grid::GridTableView* DBG = nullptr;
    grid::GridTableView* RDBD = nullptr;

    QListWidget* RFLB;
    QComboBox* CBPrinter;
    QPushButton* btnekran;
    QPushButton* SBYazdir;
    QPushButton* SBMail;
    QWidget* TasPanel;
    QPushButton* btnUpload;
    QPushButton* btnguncelle;
    QPushButton* btnaddegistir;
    QPushButton* btnraporsil;
    QPushButton* btnkopyala;
    QPushButton* btntasarla;
    QPushButton* btnyeni;
    QWidget* Panel4;
    QPushButton* SpeedButton1;

private:
    QString PerReportPrinterKey() const;
    void SelectPinnedPrinter();
    // Runs Output once per selected row of the list view (the focused row
    // when at most one is selected), or once without one. The screen output
    // keeps the record view open while it has a selected row.
    enum class TRowOutput
    {
        Screen,
        Other
    };
    void ForEachSelectedRow(const std::function<void()>& Output, TRowOutput Kind = TRowOutput::Other);
    void PrintOnce();
    void MailOnce();

    QString FFolder;
};

// The print action's chooser: one instance kept for the application.
void ShowFileReportChooser(const TFileReportChooserRequest& Request);
void ReleaseFileReportChooser();
// The kept instance (nullptr when there is none).
TFRaporSec* FileReportChooser();
