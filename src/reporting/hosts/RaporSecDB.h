#pragma once

#include "forms/base/FormMLU.h"

#include <QDate>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class TDDSet;
class TFFastReport5;
namespace db {
class Connection;
class DataSource;
class Dataset;
} // namespace db
namespace grid {
class GridTableView;
}
namespace report {
class Report;
}
namespace MerozServis {
class ModulRaporListesi;
}

// The report-engine designs of one form class, kept in REPORTS of the setup
// database: run on screen, printer or mail, designed, copied, renamed, soft
// deleted, made the default, given a fixed printer, and exchanged with the
// maker's web service.
class TFRaporSecDB : public TFormML
{
    Q_OBJECT

public:
    explicit TFRaporSecDB(QWidget* Owner = nullptr);
    ~TFRaporSecDB() override;

    // ---- entry points; each makes a chooser that is freed when it closes
    static TFRaporSecDB* Show(const QString& AClassName, QWidget* ASender, db::Dataset* tFR,
                              db::Dataset* tFR2 = nullptr, db::Dataset* tFR3 = nullptr);
    static int ShowModal(const QString& AClassName, QWidget* ASender, db::Dataset* tFR,
                         db::Dataset* tFR2 = nullptr, db::Dataset* tFR3 = nullptr);
    // Runs the first design whose name begins with AReportName; without one
    // the designer opens on an empty report of that name.
    static void PreviewReport(const QString& AReportName, const QString& AClassName, QWidget* ASender,
                              const QStringList& ARecordIDs = {});

    // ---- the setup table
    // Keeps an old-layout REPORTS (column ID) renamed with its rows, creates
    // the table when missing and, on SQL Server, its defaults.
    static void EnsureReportsTable(db::Connection& Setup);
    // The live design with the UUID, or the designs of the name (any state)
    // for the class and module; positioned on the UUID.
    std::unique_ptr<db::Dataset> FindReportRow(const QString& UUID, const QString& Name,
                                               const QString& FormClass);
    // Counts deleted designs too.
    bool ReportNameExists(const QString& Name, const QString& FormClass);
    // Asks a name not used for the class; nullopt on cancel.
    std::optional<QString> AskNewReportName(const QString& Title, const QString& Initial);
    static QString FindReportRowSql(const QString& UUID, const QString& Name, const QString& FormClass);
    // The one stored form of a UUID text (braced, upper case); empty when it is not a GUID.
    static QString NormalizedUuid(const QString& Text);

    // ---- window
    void FormShow() override;
    void FormClose(TCloseAction& Action) override;
    void FormDestroy() override;
    void FillPrinterList();
    void OpenReports();
    QString CurrentUUID() const;
    QString CurrentReportName() const;

    // ---- actions
    bool frxDesigner1SaveReport(report::Report& Report, bool SaveAs);
    void YeniRaporExecute();
    void TasarimExecute();
    enum class TOutput
    {
        Screen,
        Printer,
        Mail
    };
    void OnizleExecute(TOutput Output);
    void KopyalaExecute();
    void YenidenAdlandirExecute();
    void RaporSilExecute();
    void PrnYaziciSabitleExecute();
    void AUploadExecute();
    void btnguncelleClick();
    void mnuSilinenlerClick();
    void VarsaylanOlarakAta1Click();
    void TReportsBeforeOpen();
    void TReportsAfterOpen();
    void TReportsAfterScroll();
    // One downloaded design: skipped when its name and UUID are here, else inserted.
    void InsertDownloadedReport(const MerozServis::ModulRaporListesi& Item);

    // ---- state
    QString FClassName;
    QPointer<QWidget> FSender;
    db::Dataset* FtFR = nullptr;
    db::Dataset* FtFR2 = nullptr;
    db::Dataset* FtFR3 = nullptr;
    QStringList FRecordIds;
    QDate FFilterDate1, FFilterDate2;
    // Per-design fixed printers ("Form Adı bazinda Yazici Sabitlensin" = "1"); program-wide.
    static bool PrinterPerDesign;

    // ---- components
    std::unique_ptr<TDDSet> TReports;
    db::DataSource* dsReports;
    grid::GridTableView* gridReport;
    QLabel* lblReportName;
    QPushButton* btnYaziciSabitle;
    QWidget* TasPanel;
    QComboBox* CBPrinter;
    QPushButton* SBMail;
    QPushButton* SBYazdir;
    QPushButton* btnekran;
    QPushButton* BtnVazgec;
    QPushButton* btnguncelle;
    QMenu* PopupMenu;
    QAction* mnuSilinenler;
    QAction* VarsaylanOlarakAta1;
    QAction* Onizle;
    QAction* Yazici;
    QAction* EMail;
    QAction* YeniRapor;
    QAction* Tasarim;
    QAction* Kopyala;
    QAction* YenidenAdlandir;
    QAction* RaporSil;
    QAction* PrnYaziciSabitle;
    QAction* AUpload;

private:
    void CreateComponents();
    void CreateActions();
    void UpdateActions();
    void Prepare(const QString& AClassName, QWidget* ASender, db::Dataset* tFR, db::Dataset* tFR2,
                 db::Dataset* tFR3);
    void SetListFilter(const QString& Filter);
    void LocateUUID(const QString& UUID);
    void LocateName(const QString& Name);
    QString ComputerPrinterKey() const;
    QString DesignPrinterKey(const QString& UUID) const;
    void SelectPrinter(const QString& Name);
    void ApplyPrinter(report::Report& Report);
    TFFastReport5* GetPreviewReport();
    TFFastReport5* GetReportDesigner();
    report::Report* GetDesignReport();
    bool LoadDesign(report::Report& Report, const db::Dataset& Row);
    void OpenNewDesign(const QString& Name);
    void FreeHosts();

    QPointer<TFFastReport5> FFastReport5Dsg;
    QPointer<TFFastReport5> frf;
    report::Report* FFrx = nullptr;
    int FLastPrinterIndex = -1;
};
