#pragma once

#include "forms/base/FormMLU.h"
#include "platform/report/engine/Progress.h"
#include "reporting/tool/definition/Report.Designer.h"

#include <QPointer>
#include <array>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QStackedWidget;
class QTableWidget;
class QToolButton;
class TfrmFilter;
namespace db {
class DataSource;
class Dataset;
} // namespace db
namespace grid {
class ColumnCustomizationPopup;
class FilterCriteria;
class GridPrintLink;
class GridTableView;
class PivotView;
class ServerModeModel;
struct SortedColumn;
} // namespace grid
namespace report {
class PreviewWidget;
}
namespace ui {
class RibbonBar;
}

// Runs one report definition and shows its result: a grid that pages,
// filters and sorts on the server ("Grid"), a pivot of the result ("Çapraz"),
// the report engine's preview of the report's own design or of a layout made
// from the grid ("Fast-Report") and a read-only sheet of the grid's export
// ("Korvana Excel"). Prints, exports and keeps five saved views of the grid.
// Non-modal; frees itself on close.
class TFReportingToolPreview : public TFormML, private report::ProgressListener
{
    Q_OBJECT

public:
    // The ribbon tabs, in order; page i shows under tab i.
    enum TPage
    {
        pgGrid = 0,
        pgPivot = 1,
        pgFastReport = 2,
        pgExcel = 3
    };

    explicit TFReportingToolPreview(QWidget* Owner = nullptr);
    ~TFReportingToolPreview() override;

    // Runs ADesigner. With AReload the window runs a copy of it and a copy of
    // AFilter; without, it takes ADesigner over. The window, or null when the
    // output kind closed it again (the grid print preview).
    static TFReportingToolPreview* ShowReport(TKrvReportDesigner* ADesigner, TfrmFilter* AFilter,
                                              TKrvReportTypes AType, bool AReload);

    // The SQL that runs; writing expands the business-date macro.
    QString FinalSql() const { return FFinalSql; }
    void SetFinalSql(const QString& Value);
    TfrmFilter* Filter() const { return FFilter.get(); }
    // A new frame owned by the window, prepared for Designer, with AFilter's settings.
    void SetFilter(TfrmFilter* AFilter);
    TKrvReportDesigner* Designer() const { return FDesigner; }
    TKrvReportDesigner* OrgDesigner() const { return FOrgDesigner; }
    QString GridFilter() const { return FGridFilter; }
    QString GridOrder() const { return FGridOrder; }
    bool Busy() const { return FBusy; }
    // The query's SQL as its before-open builds it.
    QString AdoQuerySql() const;
    bool ServerMode() const;

    // ---- running
    void OpenReportData();
    void GridSortToOrder();
    void GridFilterToSql(const grid::FilterCriteria& Criteria, const QString& NewFilterText);
    void LoadSpreadsheet(bool Force);
    // The spreadsheet page's work file in the user's temporary folder.
    QString SpreadsheetFileName() const;
    // The name of the application's timers that open exported files.
    static inline const QString OpenTimerName = QStringLiteral("tmOpenExport");
    // The save dialog's filter of the Excel exports.
    static inline const QString ExcelFilter = QStringLiteral("Excel Çalışma Kitabı (*.xls)|*.xls");

    // ---- handlers
    void FiltreleExecute();
    void PCChange(int Index);
    void OzelTasarimExecute();
    void DinamikLazerExecute() { RunDynamicLayout(0); }
    void DinamikNoktaExecute() { RunDynamicLayout(1); }
    void DurdurExecute();
    void OnizleExecute();
    void YazdirExecute();
    void PDFExecute();
    void ExcelExecute();
    void WebExecute();
    void MailExecute();
    void SayfaAyarlariExecute();
    void SpreadsheetKaydetExecute();
    void GorunumExecute(int ATag);
    void GorunumKaydetExecute();
    void RedesignExecute();
    void GridModExecute();
    void ZoomBoxEntered(const QString& Text);
    void PageBoxEntered();

    // ---- components
    grid::GridTableView* FGridView = nullptr;
    grid::ServerModeModel* Q = nullptr;
    db::Dataset* QAdo;
    grid::GridPrintLink* CompPrinter;
    ui::RibbonBar* Ribbon;
    QToolButton* RibbonApplicationButton;
    QStackedWidget* PC;
    QWidget* cxGrid1;
    QLineEdit* edGridTitle;
    grid::PivotView* cxDBPivotGrid1;
    report::PreviewWidget* frxPreview1;
    QTableWidget* dxSpreadSheet1;
    QLineEdit* edExcelTitle;
    QLineEdit* edPage;
    QComboBox* cbZoom;
    QLabel* SBarText;
    QWidget* SBarProgress;
    QProgressBar* pbReport;
    QLabel* SBarInfo;
    QWidget* SBarGridTools;

    QAction* actFiltrele;
    QAction* actOnizle;
    QAction* actYazdir;
    QAction* actExcel;
    QAction* actWeb;
    QAction* actPDF;
    QAction* actMail;
    QAction* actSayfaAyarlari;
    QAction* actGorunumKaydet;
    std::array<QAction*, 5> actGorunum{};
    QAction* actKapat;
    QAction* actOzelTasarim;
    QAction* actDinamikLazer;
    QAction* actDinamikNokta;
    QAction* actDurdur;
    QAction* actIlkSayfa;
    QAction* actOncekiSayfa;
    QAction* actSonrakiSayfa;
    QAction* actSonSayfa;
    QAction* actKucult;
    QAction* actBuyut;
    QAction* actYenidenYukle;
    QAction* actExcelKaydet;
    QAction* actGridMod;
    QAction* actTumSutunlariGizle;
    QAction* actTumSutunlariGoster;
    QAction* actEnUygunGenislik;

protected:
    void closeEvent(QCloseEvent* Event) override;

private:
    // Frees the filter frame with its datasets.
    void ReleaseFilter();

    // ---- building (ReportingToolPreviewUi.cpp)
    void CreateComponents();
    QAction* NewAction(const char* Name, const QString& Caption);
    void CreateRibbonTabs();
    QWidget* CreateGridPage();
    QWidget* CreateFastReportPage();
    QWidget* CreateExcelPage();
    void CreateStatusBar(QWidget* Bar);
    void ConnectActions();
    void UpdateActions();

    // ---- running
    void Run(TKrvReportDesigner* ADesigner, TfrmFilter* AFilter, TKrvReportTypes AType, bool AReload);
    void CreateResultView();
    void SetupGridView();
    void AddServerModeColumns();
    void ApplyColumnRules();
    void OpenQ();
    void OpenQAdo();
    void QAdoFetchProgress(int Fetched);
    void QAdoFetchComplete();
    void FetchRemainingRows();
    void ReopenQAdo();
    void ServerLoadError(const QString& Message);
    QString KeyFieldFor(const QStringList& FieldList) const;
    // The column chooser opens: each entry takes its column's caption.
    void SyncCustomizationCaptions(grid::ColumnCustomizationPopup* APopup);

    // ---- engine outputs (ReportingToolPreviewOutputs.cpp)
    void RunDynamicLayout(int AFRReportType);
    void ShowPrepared(report::Report& Report);
    void CancelPreview();
    void RunPressedOutput();
    void ShowPage(int Page, int PageCount);
    void ShowZoom(double Zoom);
    static void TranslateMemos(report::Report& Report);
    void progressStarted(report::ProgressKind Kind) override;
    void progressChanged(report::ProgressKind Kind, int Position, int Total) override;
    void progressFinished(report::ProgressKind Kind) override;
    bool cancelRequested() const override { return FCancel; }
    void ExportEngine(const QString& Kind);
    // The save dialog's name; empty when nothing was chosen.
    QString AskFile(const QString& Title, const QString& Filter) const;
    void PrepareGridLink(bool ReloadPageSettings);
    bool OnGridOrSheet() const;
    void OpenLater(const QString& FileName);

    // ---- pivot page (ReportingToolPreviewPivot.cpp)
    QWidget* CreatePivotPage();
    // The pivot over the result, laid out as the definition's PivotDesign says.
    void LoadPivotPage();
    // The user's pivot layout goes into the definitions' PivotDesign.
    void PivotDesignEdited();
    void PivotExcelExecute();

    // ---- views (ReportingToolPreviewViews.cpp)
    QByteArray SaveViewStream(int N) const;
    void RestoreViewStream(int N, const QByteArray& Stream);
    void UpdateViewActions();

    // Declared before the definition, which refers to it until it is freed.
    std::unique_ptr<db::Dataset> FQAdo;
    TKrvReportDesigner* FDesigner = nullptr;
    std::unique_ptr<TKrvReportDesigner> FOwnDesigner;
    TKrvReportDesigner* FOrgDesigner = nullptr;
    std::unique_ptr<TfrmFilter> FFilter;
    QString FGridFilter;
    QString FGridOrder;
    QString FFinalSql;
    // The result's fields, as the last opening probed them.
    QStringList FResultFields;
    bool FBusy = false;
    bool FOpening = false;
    bool FCancel = false;
    bool FServerErrorShown = false;
    bool FSheetPrinted = false;
    db::DataSource* dsAdo = nullptr;
    int FCurrentView = 0;
};
