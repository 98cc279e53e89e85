// The report preview's outputs: the report engine's page (own design or a
// layout made from the grid), page and zoom controls, printing, exports,
// mail and the spreadsheet page.
#include "platform/ui/GuardedHandler.h"
#include "reporting/tool/ui/ReportingToolPreview.h"

#include "core/messages/MessageDialogs.h"
#include "core/messages/Translate.h"
#include "core/settings/ProgramFolders.h"
#include "core/util/FileUtils.h"
#include "platform/db/GuidText.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/grid/export/GridExport.h"
#include "platform/grid/print/GridPrintLink.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/report/ReportError.h"
#include "platform/report/model/Band.h"
#include "platform/report/model/MemoView.h"
#include "platform/report/model/Report.h"
#include "platform/report/preview/PreviewDialog.h"
#include "platform/report/preview/PreviewWidget.h"
#include "platform/report/render/PdfExporter.h"
#include "platform/report/render/ReportPrinter.h"
#include "platform/report/render/XlsxExporter.h"
#include "platform/stop/UserError.h"
#include "platform/ui/DocumentOpener.h"
#include "platform/ui/UiServices.h"
#include "platform/xlsx/XlsxReader.h"
#include "reporting/export/SDMMail.h"
#include "reporting/hosts/MasterDataSet.h"
#include "reporting/tool/definition/ReportToolDM.h"
#include "reporting/tool/ui/ReportGridHelpers.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTimer>

#include <unistd.h>

namespace {

// Feeds two kinds of output. The engine's pages come from OzelTasarimExecute or RunDynamicLayout,
// which load a layout into the definition's report and pass it to ShowPrepared for preparing and
// display in frxPreview1. The grid's output goes through CompPrinter or the grid exporters, and
// the current page of PC decides which kind a print or export command takes. FBusy is true between
// progressStarted and progressFinished and holds off further work on the engine's pages, because
// progressChanged lets events run in the middle of a job. The spreadsheet page shows, and saves by
// copying, one temporary file per report.
const QString WebFilter = QStringLiteral("Web Sayfası (*.html)|*.html");
const QString SheetFilter = QStringLiteral("MS Excel 2007-2013|*.xlsx|MS Excel 97-2003|*.xls");
// Exported files open once the export has surely been written out.
constexpr int OpenDelayMs = 4000;

// "Caption|*.ext|Caption|*.ext" as a file dialog filter.
QString DialogFilter(const QString& Filter)
{
    // Parts alternate between caption and pattern. SheetFilter gives "MS Excel 2007-2013
    // (*.xlsx);;MS Excel 97-2003 (*.xls)", while WebFilter's caption already holds "*.html" and
    // stays as it is. A last caption without a pattern is dropped.
    const QStringList Parts = Filter.split(QLatin1Char('|'));
    QStringList Out;
    for (int I = 0; I + 1 < Parts.size(); I += 2)
        Out << (Parts.at(I).contains(Parts.at(I + 1))
                    ? Parts.at(I)
                    : Parts.at(I) + QStringLiteral(" (") + Parts.at(I + 1) + ')');
    return Out.join(QStringLiteral(";;"));
}

// The user's own temporary folder (owner-only); throws when another user owns it.
QString UserTempFolder()
{
    // The user id in the name gives each user a folder of their own under a temporary location
    // that may be shared.
    const QString Base = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    const QString Folder = Base + QStringLiteral("/korvana-") + QString::number(::getuid());
    QDir().mkpath(Folder);
    // mkpath changes nothing when the folder is already there, so the owner has to be checked
    // afterwards. A folder that could not be made fails the same test, through isDir.
    const QFileInfo Info(Folder);
    if (!Info.isDir() || Info.ownerId() != ::getuid())
        throw stop::UserError(QStringLiteral("The temporary folder ") + Folder +
                              QStringLiteral(" is not the user's own"));
    // Set on every call, so a folder that already existed with wider rights is narrowed too.
    QFile::setPermissions(Folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return Folder + QLatin1Char('/');
}

QString ProgressText(report::ProgressKind Kind)
{
    // The texts are returned untranslated; the callers pass them to Translate. Every kind other
    // than exporting and printing counts as preparing.
    switch (Kind) {
    case report::ProgressKind::Exporting:
        return QStringLiteral("Dışa Aktarılıyor...");
    case report::ProgressKind::Printing:
        return QStringLiteral("Yazdırılıyor...");
    default:
        return QStringLiteral("Hazırlanıyor...");
    }
}

} // namespace

// ---- the report engine's page ------------------------------------------------------------

void TFReportingToolPreview::OzelTasarimExecute()
{
    // A stored design of 10 bytes or fewer counts as no design. UpdateActions uses the same limit
    // to enable the action, so change both together.
    if (FBusy || !FDesigner || FDesigner->FastReportDesign().size() <= 10) return;
    // Checking an action from code does not emit triggered, so this handler is not entered again.
    // The check mark is what RunPressedOutput reads later to repeat the same output.
    actOzelTasarim->setChecked(true);
    CancelPreview();
    FetchRemainingRows();
    report::Report& Report = *FDesigner->frxR();
    try {
        FDesigner->LoadFRDesign(Report);
    } catch (const report::ReportError& Error) {
        // Leaves before ShowPrepared, so nothing is prepared from a design that did not load.
        ShowMsg(QString::fromUtf8(Error.what()));
        return;
    }
    ShowPrepared(Report);
}

// The layout of the grid as the data module builds it, its memos translated,
// on the definition's report over QAdo.
void TFReportingToolPreview::RunDynamicLayout(int AFRReportType)
{
    // Type 0 is the laser layout and any other value the dot matrix one; the matching action is
    // checked so that RunPressedOutput can repeat the choice.
    if (FBusy || !FDesigner || !FGridView) return;
    (AFRReportType == 0 ? actDinamikLazer : actDinamikNokta)->setChecked(true);
    CancelPreview();
    FetchRemainingRows();
    // The old pages go before the new layout is built, so a failure further down leaves an empty
    // preview instead of pages from another layout.
    frxPreview1->clear();
    TfReportToolDM& DM = fReportToolDM();
    DM.DBG = FGridView;
    // The view and the page settings must be in the data module before the next call builds the
    // layout. The settings travel as bytes, so the module's link gets its own value rather than a
    // share in CompPrinter's.
    DM.CompPrinterLink1->setPageSettings(
        grid::PageSettings::fromBytes(CompPrinter->pageSettings().toBytes()));
    DM.ACreateFRDesingExecute(FDesigner, AFRReportType, false);
    TranslateMemos(*DM.frx);
    // The layout is built in the data module's report but shown from the definition's report,
    // which is also the one CancelPreview cancels. The bytes carry it across, with the memos
    // already translated.
    const QByteArray Built = DM.frx->saveToBytes();
    report::Report& Report = *FDesigner->frxR();
    // The definition's report may still hold another layout and its data sets. Those are unbound
    // first, then the master data set over QAdo is bound, and only then is the new layout loaded.
    Report.clear();
    for (const QString& Name : Report.dataSetNames())
        Report.setDataSet(Name, nullptr);
    FDesigner->SetAdoQuery(QAdo);
    Report.setDataSet(MasterDataSet::masterDataSetName(), FDesigner->FRDataSet());
    Report.loadFromBytes(Built);
    ShowPrepared(Report);
}

void TFReportingToolPreview::TranslateMemos(report::Report& Report)
{
    for (report::ReportPage* Page : Report.pages())
        for (report::Band* Band : Page->bands())
            for (report::ReportObject* Object : Band->objects()) {
                // The cast gives null for objects that are not memos, and these are skipped.
                auto* Memo = qobject_cast<report::MemoView*>(Object);
                if (!Memo) continue;
                // Line breaks are taken out without a space in their place, so the lookup text for
                // "Ad\r\nSoyad" is "AdSoyad".
                const QString Text =
                    Memo->text().remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).trimmed();
                // Text with a '[' is taken to hold an expression and must reach the engine
                // unchanged.
                if (Text.isEmpty() || Text.contains(QLatin1Char('['))) continue;
                Memo->setText(Translate(Text));
            }
}

// Last step for the own design and the grid layouts alike; the report must already be loaded and
// bound to its data.
void TFReportingToolPreview::ShowPrepared(report::Report& Report)
{
    // An active query is kept, so changing the layout does not run it again.
    if (!QAdo->isActive()) OpenQAdo();
    try {
        // This object receives the progress calls during prepare. When it returns false the method
        // ends and the preview keeps what it had.
        if (!Report.prepare(this)) return;
    } catch (const report::ReportError& Error) {
        ShowMsg(QString::fromUtf8(Error.what()));
        return;
    }
    frxPreview1->setPreparedReport(Report.preparedReport());
    // Written only after the preview has the new pages, because the page number and count are read
    // from it.
    SBarText->setText(
        QStringLiteral("Hazır - %1 / %2").arg(frxPreview1->currentPage()).arg(frxPreview1->pageCount()));
}

void TFReportingToolPreview::CancelPreview()
{
    // FCancel is set only during a job, and progressStarted clears it, so a cancel does not carry
    // over into the next one. The engine is told to cancel in either case.
    if (FBusy) FCancel = true;
    if (FDesigner) FDesigner->frxR()->cancel();
}

void TFReportingToolPreview::DurdurExecute()
{
    // Two things may be running: the query still fetching rows and the engine making pages. Both
    // are stopped, which matches the condition that enables actDurdur in UpdateActions.
    QAdo->stopFetch();
    CancelPreview();
}

void TFReportingToolPreview::RunPressedOutput()
{
    // The three actions share an exclusive group, so at most one of them is checked; with none
    // checked nothing runs.
    if (actOzelTasarim->isChecked()) OzelTasarimExecute();
    if (actDinamikLazer->isChecked()) DinamikLazerExecute();
    if (actDinamikNokta->isChecked()) DinamikNoktaExecute();
}

void TFReportingToolPreview::progressStarted(report::ProgressKind Kind)
{
    // Both flags are set before UpdateActions, which reads FBusy to disable the output actions and
    // enable actDurdur.
    FBusy = true;
    FCancel = false;
    SBarProgress->show();
    SBarText->setText(Translate(ProgressText(Kind)));
    UpdateActions();
}

void TFReportingToolPreview::progressChanged(report::ProgressKind Kind, int Position, int Total)
{
    // The maximum is raised before the value, since QProgressBar ignores a value above its
    // maximum. If Position is 7 and Total is 0, the maximum becomes 7 and the bar shows full.
    pbReport->setMaximum(qMax(Total, Position));
    pbReport->setValue(Position);
    SBarText->setText(Translate(ProgressText(Kind)));
    // "Durdur" stays reachable while the pages are made.
    QCoreApplication::processEvents();
}

void TFReportingToolPreview::progressFinished(report::ProgressKind)
{
    // FBusy is cleared before UpdateActions so that the output actions come back. FCancel keeps
    // its value until the next start.
    FBusy = false;
    SBarProgress->hide();
    SBarText->setText(
        QStringLiteral("Hazır - %1 / %2").arg(frxPreview1->currentPage()).arg(frxPreview1->pageCount()));
    UpdateActions();
}

void TFReportingToolPreview::ShowPage(int Page, int PageCount)
{
    // Setting the text does not emit returnPressed, so PageBoxEntered is not called back.
    edPage->setText(QString::number(Page));
    SBarText->setText(QStringLiteral("Hazır - %1 / %2").arg(Page).arg(PageCount));
}

void TFReportingToolPreview::PageBoxEntered()
{
    bool Number = false;
    // Text that is not a whole number is ignored and the preview stays on its page. The range is
    // not checked here.
    const int Page = edPage->text().trimmed().toInt(&Number);
    if (Number) frxPreview1->setCurrentPage(Page);
}

void TFReportingToolPreview::ZoomBoxEntered(const QString& Text)
{
    // The two named fits are compared first; other text is read as a zoom value, and text that
    // gives none changes nothing.
    if (Text == QLatin1String("Sayfa Genişliği"))
        frxPreview1->zoomToPageWidth();
    else if (Text == QLatin1String("Tam Sayfa"))
        frxPreview1->zoomToWholePage();
    else if (const std::optional<double> Zoom = report::PreviewDialog::parseZoomText(Text))
        frxPreview1->setZoom(*Zoom);
}

void TFReportingToolPreview::ShowZoom(double Zoom)
{
    // setEditText does not emit textActivated, so showing the zoom does not set it a second time.
    cbZoom->setEditText(report::PreviewDialog::zoomText(Zoom));
}

// ---- printing and exports ----------------------------------------------------------------

QString TFReportingToolPreview::AskFile(const QString& Title, const QString& Filter) const
{
    // An empty result means that the dialog was cancelled or the name was blank; the callers stop
    // on it.
    const std::optional<QString> Name =
        ui::uiServices().chooseSaveFile(Title, ExportFolder(), DialogFilter(Filter));
    return Name ? Name->trimmed() : QString();
}

// The timer belongs to the application: the file opens also after the window has closed.
void TFReportingToolPreview::OpenLater(const QString& FileName)
{
    auto* Timer = new QTimer(qApp);
    Timer->setObjectName(OpenTimerName);
    Timer->setSingleShot(true);
    connect(Timer, &QTimer::timeout, qApp, ui::guarded([Timer, FileName] {
                // Called before the opening, so the timer is freed even if that throws. The
                // deletion waits for the event loop, so the running handler stays valid.
                Timer->deleteLater();
                ui::openWithDefaultProgram(FileName);
            }));
    Timer->start(OpenDelayMs);
}

void TFReportingToolPreview::PrepareGridLink(bool ReloadPageSettings)
{
    // Printing and exporting need all rows, not just those fetched so far. Callers check FGridView
    // first.
    FetchRemainingRows();
    // With true the definition's page design is loaded over the link's present settings;
    // YazdirExecute passes false to keep them.
    if (ReloadPageSettings) LoadPageDesign(CompPrinter, FDesigner);
    CompPrinter->setView(FGridView);
    // Set after the loading, so the report's caption replaces any title that came with the page
    // design.
    CompPrinter->pageSettings().title = FDesigner->ReportCaption();
}

bool TFReportingToolPreview::OnGridOrSheet() const
{
    // The spreadsheet page counts as the grid because its print, preview and PDF commands work on
    // the grid view, not on the cells shown.
    return PC->currentIndex() == pgGrid || PC->currentIndex() == pgExcel;
}

void TFReportingToolPreview::OnizleExecute()
{
    if (!FGridView || !OnGridOrSheet()) return;
    PrepareGridLink(true);
    CompPrinter->preview(this);
}

void TFReportingToolPreview::YazdirExecute()
{
    if (OnGridOrSheet()) {
        if (!FGridView) return;
        // The page settings as they are now.
        PrepareGridLink(false);
        CompPrinter->print({}, this);
        return;
    }
    // On the other pages the engine's prepared pages are printed, which needs a finished job and
    // at least one page.
    if (FBusy || !frxPreview1->hasPages()) return;
    report::printPrepared(*frxPreview1->preparedReport(), FDesigner->frxR()->printerName(), this, this,
                          FDesigner->ReportCaption());
}

void TFReportingToolPreview::PDFExecute()
{
    const QString Path = AskFile(actPDF->text(), QStringLiteral("PDF (*.pdf)|*.pdf"));
    if (Path.isEmpty()) return;
    // The grid and spreadsheet pages go through the print link, the others through the engine.
    // Unlike the Excel and web exports, the PDF is not opened afterwards.
    if (OnGridOrSheet()) {
        if (!FGridView) return;
        PrepareGridLink(true);
        CompPrinter->exportPdf(Path);
        return;
    }
    if (FBusy || !frxPreview1->hasPages()) return;
    report::exportToPdf(*frxPreview1->preparedReport(), Path, this);
}

// The grid page sends the grid's rows; every other page the engine's pages.
void TFReportingToolPreview::ExcelExecute()
{
    const bool Grid = PC->currentIndex() == pgGrid;
    // Checked before the file dialog, so no name is asked for when there is nothing to export.
    if (Grid ? !FGridView : (FBusy || !frxPreview1->hasPages())) return;
    const QString Path = AskFile(actExcel->text(), ExcelFilter);
    if (Path.isEmpty()) return;
    if (!Grid) {
        // The returned name is opened rather than Path, and an empty one means that there is no
        // file to open.
        const QString Written = report::exportToXlsx(*frxPreview1->preparedReport(), Path, this);
        if (!Written.isEmpty()) OpenLater(Written);
        return;
    }
    // Fetched only after a name was chosen, so cancelling the dialog does not load the remaining
    // rows.
    FetchRemainingRows();
    grid::GridExportOptions Options;
    Options.title = FDesigner->ReportCaption();
    OpenLater(grid::exportGrid(*FGridView, Path, grid::GridExportFormat::Xlsx, Options));
}

void TFReportingToolPreview::WebExecute()
{
    // The page is tested as well as the view, because HTML is made from the grid only.
    if (!FGridView || PC->currentIndex() != pgGrid) return;
    const QString Path = AskFile(actWeb->text(), WebFilter);
    if (Path.isEmpty()) return;
    FetchRemainingRows();
    grid::GridExportOptions Options;
    Options.title = FDesigner->ReportCaption();
    OpenLater(grid::exportGrid(*FGridView, Path, grid::GridExportFormat::Html, Options));
}

// The engine's pages as PDF; the mail form asks the recipient.
void TFReportingToolPreview::MailExecute()
{
    if (FBusy || !frxPreview1->hasPages()) return;
    // A report without a caption is sent as "Rapor.pdf", though the caption passed to SendMail
    // stays empty.
    const QString Path = UserTempFolder() +
                         SafeFileName(FDesigner->ReportCaption().isEmpty() ? QStringLiteral("Rapor")
                                                                           : FDesigner->ReportCaption()) +
                         QStringLiteral(".pdf");
    // Removed also when the mail form stops the sending.
    const auto RemovePdf = qScopeGuard([&Path] { QFile::remove(Path); });
    // A failed or cancelled export ends here without a mail, and the guard still removes whatever
    // was written.
    if (!report::exportToPdf(*frxPreview1->preparedReport(), Path, this)) return;
    SendMail(QString(), FDesigner->ReportCaption(), QString(), 0, Path, 1, false);
}

void TFReportingToolPreview::SayfaAyarlariExecute()
{
    if (!FGridView) return;
    // The stored page design is loaded first, so the dialog starts from it.
    PrepareGridLink(true);
    CompPrinter->pageSetup(this);
}

// ---- the spreadsheet page ----------------------------------------------------------------

QString TFReportingToolPreview::SpreadsheetFileName() const
{
    // The report's id names the file, so each report has its own. exportFileName settles the final
    // name, so loading and saving must both ask here for it.
    return grid::exportFileName(UserTempFolder() + db::guidText(FDesigner->ReportId()) +
                                    QStringLiteral(".xls"),
                                grid::GridExportFormat::Xlsx);
}

void TFReportingToolPreview::LoadSpreadsheet(bool Force)
{
    if (!FGridView || !FDesigner) return;
    const QString FileName = SpreadsheetFileName();
    // An existing file is shown again without a new export, so its rows can be older than the
    // grid's. Only Force, which actYenidenYukle passes, writes it anew.
    if (Force || !QFileInfo::exists(FileName)) {
        FetchRemainingRows();
        grid::GridExportOptions Options;
        Options.typedValues = false;
        Options.title = FDesigner->ReportCaption();
        grid::exportGrid(*FGridView, FileName, grid::GridExportFormat::Xlsx, Options);
    }
    // The cells are read back from the file, so the page shows what SpreadsheetKaydetExecute will
    // copy.
    const xlsx::SheetCells Cells = xlsx::readFirstSheet(FileName);
    dxSpreadSheet1->clear();
    dxSpreadSheet1->setRowCount(Cells.rowCount());
    dxSpreadSheet1->setColumnCount(Cells.columnCount());
    // The row and column counts are set beforehand because setItem needs an existing cell; the
    // table then owns the items.
    for (int Row = 0; Row < Cells.rowCount(); ++Row)
        for (int Column = 0; Column < Cells.columnCount(); ++Column)
            dxSpreadSheet1->setItem(Row, Column, new QTableWidgetItem(Cells.text(Row, Column)));
}

void TFReportingToolPreview::SpreadsheetKaydetExecute()
{
    const QString Path = AskFile(actExcelKaydet->text(), SheetFilter);
    if (Path.isEmpty()) return;
    // A name ending in ".bin" is kept. Otherwise the last extension is replaced before
    // exportFileName sees it: "rapor.v2.xls" is passed on as "rapor.v2.xlsx", whichever filter was
    // chosen.
    const QString Target =
        Path.endsWith(QLatin1String(".bin"), Qt::CaseInsensitive)
            ? Path
            : grid::exportFileName(QFileInfo(Path).path() + QLatin1Char('/') +
                                       QFileInfo(Path).completeBaseName() + QStringLiteral(".xlsx"),
                                   grid::GridExportFormat::Xlsx);
    // QFile::copy does not overwrite, so an existing target has to go first.
    QFile::remove(Target);
    if (!QFile::copy(SpreadsheetFileName(), Target))
        ShowMsg(QStringLiteral("Dosya kaydedilemedi: ") + Target);
}
