// Print, report and export actions of the standard list form.

#include "forms/list/StdDev.h"

#include "core/data/Config.h"
#include "core/data/DDSet.h"
#include "core/data/SDM.h"
#include "core/desktop/FormRouter.h"
#include "core/helpers/ExternalPrograms.h"
#include "core/messages/MessageDialogs.h"
#include "core/messages/Translate.h"
#include "core/security/Passwords.h"
#include "core/settings/ProgramFolders.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/FileUtils.h"
#include "core/windows/FormClasses.h"
#include "core/windows/WaitForms.h"
#include "forms/base/ListFormOutput.h"
#include "forms/base/RaiseError.h"
#include "forms/list/ListOutputRules.h"
#include "platform/files/ProgramFolderFiles.h"
#include "platform/grid/columns/GridColumn.h"
#include "platform/grid/columns/GridColumns.h"
#include "platform/grid/export/GridExport.h"
#include "platform/grid/print/GridPrintLink.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/ui/GuardedHandler.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

namespace {

// Sends the form's records to report choosers, the print preview and export files.
// ConnectPrintActions ties the actions to their handlers, several of which work on the active
// table or view when one is set and on the main list otherwise. The output itself is done by
// functions registered in ListFormOutput, reached through Registered, or by the grid's print link
// and exporter. What a handler changes for the run, such as disabled controls, scroll events or
// field visibility, is put back by a scope guard, so it returns after an exception too.
const QString kSystemSection = QStringLiteral("Sistem");

// Hands back the function only when it is set, so callers can invoke the result at once. An empty
// one ends in an error that carries the given name.
template <class F> const F& Registered(const F& Function, const char* Name)
{
    if (!Function) RaiseError(FormClassNotRegisteredMessage(QString::fromLatin1(Name)));
    return Function;
}

// Opens a written export after a second, as the desktop's program for it.
void OpenLater(const QString& Path)
{
    // Without a registered opener the export is still written, just not opened.
    if (!ListFormOutput().OpenDocument) return;
    // The timer hangs on the application and holds its own copy of the path, so the file opens
    // even if the form is gone by then.
    QTimer::singleShot(1000, qApp, [Path] { ListFormOutput().OpenDocument(Path); });
}

} // namespace

void TFStdDev::ConnectPrintActions()
{
    const auto on = [this](QAction* Action, void (TFStdDev::*Handler)()) {
        connect(Action, &QAction::triggered, this, ui::guarded([this, Handler] { (this->*Handler)(); }));
    };
    on(AYazdir, &TFStdDev::AYazdirExecute);
    // Both print actions share one handler.
    on(ADYazdir, &TFStdDev::AYazdirExecute);
    on(ARaporlama, &TFStdDev::ARaporlamaExecute);
    on(AListele, &TFStdDev::AListeleExecute);
    on(AExceleGonder, &TFStdDev::AExceleGonderExecute);
    on(AHTMLGonder, &TFStdDev::AHTMLGonderExecute);
    on(AXMLGonder, &TFStdDev::AXMLGonderExecute);
    on(ATextGonder, &TFStdDev::ATextGonderExecute);
    on(AElExcel, &TFStdDev::AElExcelExecute);
    on(ADexcel, &TFStdDev::ADexcelExecute);
}

db::Dataset* TFStdDev::DataSetComponent(const QString& Name) const
{
    // The first match in this order wins, null entries are skipped and case is ignored.
    // AYazdirExecute uses it to find QBAKIYE, which stays null in the request when none of the
    // four has that name.
    for (db::Dataset* dataSet : {static_cast<db::Dataset*>(tDBG.get()), static_cast<db::Dataset*>(TDBD.get()),
                                 static_cast<db::Dataset*>(tRec()), static_cast<db::Dataset*>(qForm.get())})
        if (dataSet && dataSet->name().compare(Name, Qt::CaseInsensitive) == 0) return dataSet;
    return nullptr;
}

QString TFStdDev::ReportFolder() const
{
    QString folder = RaporDizin;
    // The trailing slash is added because filePath returns none. A form without its own print
    // folder uses RaporDizin as it is.
    if (!FOzelYazdirDizin.isEmpty()) folder = QDir(folder).filePath(SafeFileName(FOzelYazdirDizin)) + u'/';
    // Asking for the folder also creates it, so callers can use it straight away.
    files::createFolders(folder);
    return folder;
}

void TFStdDev::AYazdirExecute()
{
    // With no row selected the current record is selected, so the output has a row to work on.
    // Focus leaves the filter row first, and only then is the bookmark taken.
    if (tDBG->recordCount() > 0 && DBG->selectedCount() == 0) {
        if (DBG->filterRowFocused()) DBG->setFocusedRow(0);
        DBG->selectBookmark(tDBG->bookmark());
    }
    if (PC->currentWidget() == TSR) {
        // Makes AKaydetExecute keep the form and the record lines open after saving, since the
        // output still needs them; that method sets the flag back to false.
        KaydettenSonraKapatma = true;
        AKaydetExecute();
    }
    // Remembers which datasets were disabled, so that exactly these are enabled again.
    QList<db::Dataset*> disabled;
    for (db::Dataset* dataSet : {static_cast<db::Dataset*>(tDBG.get()), static_cast<db::Dataset*>(tRec()),
                                 static_cast<db::Dataset*>(TDBD.get())})
        if (dataSet) {
            dataSet->disableControls();
            disabled << dataSet;
        }
    QCoreApplication::processEvents();
    // Copied now because the file chooser's path empties the event further down.
    auto afterScroll = tDBG->events.afterScroll;
    // Runs on every way out, the early return for the database chooser included. The scroll event
    // is put back last, after the controls are enabled again.
    struct TEnd
    {
        TFStdDev* form;
        QList<db::Dataset*> disabled;
        db::DatasetEvents::Event afterScroll;
        ~TEnd()
        {
            const QObjectList& owned = form->children();
            const QString first = owned.isEmpty() ? QString() : owned.first()->objectName();
            if (!KeepsFileReportChooser(first) && ListFormOutput().ReleaseFileReportChooser)
                ListFormOutput().ReleaseFileReportChooser();
            form->PCChange();
            for (db::Dataset* dataSet : disabled)
                dataSet->enableControls();
            form->tDBG->events.afterScroll = afterScroll;
        }
    } end{this, disabled, afterScroll};

    const QString className = QString::fromLatin1(metaObject()->className());
    // This way returns before the scroll event is emptied, so the list's scroll handlers stay
    // active while the database chooser is open.
    if (UsesDatabaseReportChooser(className)) {
        Registered(ListFormOutput().ShowDatabaseReportChooser, "TFRaporSecDB")(className, this, tDBG.get(),
                                                                               TDBD.get(), nullptr);
        return;
    }
    TFileReportChooserRequest request;
    request.Folder = ReportFolder();
    // Moving through the list for a report would otherwise run the scroll handlers, such as
    // UpdateRecordActions, on each record.
    tDBG->events.afterScroll = {};
    request.ListDataSet = tDBG.get();
    request.RecordDataSet = tRec();
    request.DetailDataSet = TDBD.get();
    request.BalanceDataSet = DataSetComponent(QStringLiteral("QBAKIYE"));
    // Branch data is passed only when it is open already; it is not opened for the report.
    if (FSDM && FSDM->tSube->isActive()) request.BranchDataSet = FSDM->tSube.get();
    request.DBG = DBG;
    // The line grid goes along only when there is a record dataset behind it.
    request.RDBD = tRec() ? RDBD.data() : nullptr;
    Registered(ListFormOutput().ShowFileReportChooser, "TFRaporSec")(request);
}

void TFStdDev::KYazClick()
{
    // An unchanged record is put in edit so that AKaydetExecute has something to post before the
    // output starts.
    if (tDBG->state() == db::DatasetState::Browse && tDBG->recordCount() > 0) tDBG->edit();
    AKaydetExecute();
    AYazdirExecute();
}

void TFStdDev::ReportClick()
{
    if (ShowFormWithRight(QStringLiteral("TFLCTuru"), 0, this) != mrOk) return;
    if (tDBG->recordCount() == 0) RaiseError(QStringLiteral("Yazdırılacak Kayıt Yok ! "));
    // The current tab's text serves both as the question and as the report title.
    const QString caption = PC->tabText(PC->currentIndex());
    if (!AskYesNo(caption + QStringLiteral(" ") +
                  Translate(QStringLiteral("Yazdırılacaktır. Emin misiniz ? "))))
        return;
    tDBG->disableControls();
    // Takes the dataset pointer itself, so the controls come back even if printing throws.
    const auto enable = qScopeGuard([dataSet = tDBG.get()] { dataSet->enableControls(); });
    ReportTitleText = caption;
    // The layout name is the first eight characters of the object name: FUrun gives FUrun.Lst,
    // while a ten-letter FStokListe gives FStokLis.Lst. RaporFormat1Click opens a file of the same
    // name, so the two must stay in step.
    Registered(ListFormOutput().PrintTextReport, "PrintTextReport")(
        objectName().left(8) + QStringLiteral(".Lst"), tDBG.get(), tDBG.get(), QString());
}

void TFStdDev::EditTextLayout(const QString& Prefix, const QString& Extension)
{
    if (!AskMainSystemPassword()) return;
    // The name is cut to eight characters before the prefix goes on: prefix D, object FUrun and
    // .Rpf give DFUrun.Rpf.
    RunNotepad(QDir(TSRFolder()).filePath(Prefix + objectName().left(8) + Extension));
}

void TFStdDev::RaporFormat1Click()
{
    EditTextLayout(QString(), QStringLiteral(".Lst"));
}

void TFStdDev::YazdrFormat1Click()
{
    EditTextLayout(QString(), QStringLiteral(".Rpf"));
}

void TFStdDev::DetayRaporFormu1Click()
{
    EditTextLayout(QStringLiteral("D"), QStringLiteral(".Lst"));
}

void TFStdDev::DetayYazdrFormu1Click()
{
    EditTextLayout(QStringLiteral("D"), QStringLiteral(".Rpf"));
}

void TFStdDev::ARaporlamaExecute()
{
    if (!AskSystemPassword(QStringLiteral("Rapor Tasarıma Giriş Şifresi"), QString())) return;
    // The designer receives the command text of the active table if there is one, else that of the
    // main list.
    const TDDSet* dataSet = AktifTable ? AktifTable : tDBG.get();
    Registered(ListFormOutput().ShowLegacyDesigner, "TFRaporTas")(ListCommandText(*dataSet));
}

void TFStdDev::dxStdPrinterBeforePreview()
{
    // Works on a copy of the link's settings. It is written back only when ListPrintPaper returns
    // true; otherwise the link keeps what it has.
    grid::PageSettings page = dxStdCPLink1->pageSettings();
    if (ListPrintPaper(ReadComputerConfig(kSystemSection,
                                          QStringLiteral("Liste Yazdir Kagit Boyutu(A4,A5,Letter,Custom)"),
                                          QStringLiteral("A4")),
                       ReadComputerConfig(kSystemSection, QStringLiteral("Liste Yazdir Kagit Boyutu Yatay"),
                                          QStringLiteral("210000")),
                       ReadComputerConfig(kSystemSection, QStringLiteral("Liste Yazdir Kagit Boyutu Dikey"),
                                          QStringLiteral("297000")),
                       page))
        dxStdCPLink1->setPageSettings(page);
}

void TFStdDev::AListeleExecute()
{
    auto afterScroll = tDBG->events.afterScroll;
    // Scroll handlers stay quiet while the preview walks the list; the guard below restores them
    // when it ends or fails.
    tDBG->events.afterScroll = {};
    const auto restore = qScopeGuard([this, afterScroll] { tDBG->events.afterScroll = afterScroll; });
    dxStdCPLink1->setView(AktifTblView ? AktifTblView.data() : DBG);
    // Read, changed and set back whole, so settings other than the title are kept.
    grid::PageSettings page = dxStdCPLink1->pageSettings();
    page.title = windowTitle();
    dxStdCPLink1->setPageSettings(page);
    // Must be set before preview, which is when the paper settings are read. Reading them at each
    // preview picks up a changed configuration.
    dxStdCPLink1->beforePreview = [this](grid::GridPrintLink&) { dxStdPrinterBeforePreview(); };
    dxStdCPLink1->preview(this);
}

QString TFStdDev::ListExportFolder() const
{
    // Called before UserFolder is read, so the folder is ready for the export.
    EnsureUserFolder();
    return UserFolder;
}

void TFStdDev::ExportActiveGrid(grid::GridExportFormat Format, const QString& FileName, bool TypedValues)
{
    grid::GridTableView* view = AktifTblView ? AktifTblView.data() : DBG;
    grid::GridExportOptions options;
    options.typedValues = TypedValues;
    options.title = windowTitle();
    // Folder and name are simply joined, so UserFolder must end with a separator. The path that
    // exportGrid returns is the one opened afterwards, not the one asked for.
    const QString written = grid::exportGrid(*view, ListExportFolder() + FileName, Format, options);
    OpenLater(written);
}

void TFStdDev::AExceleGonderExecute()
{
    // Only an explicit 0 turns this off; a missing setting reads as empty and counts as on.
    const bool xlsx = ReadConfig(QStringLiteral("Excel"), QStringLiteral("XLSX Formatinda Olsun"),
                                 QString()) != QLatin1String("0");
    // The setting is inverted: 0, also the default, exports typed values, and any other value
    // turns them off.
    const bool typed = ReadConfig(QStringLiteral("Excel"), QStringLiteral("Sayi Formati Griddeki Gibi Olsun"),
                                  QStringLiteral("0")) == QLatin1String("0");
    // The random part runs from 0 to 99 and makes a clash between exports with the same title and
    // day less likely.
    ExportActiveGrid(grid::GridExportFormat::Xlsx,
                     ListExcelFileName(windowTitle(), QDate::currentDate(),
                                       QRandomGenerator::global()->bounded(100), xlsx),
                     typed);
}

void TFStdDev::AHTMLGonderExecute()
{
    ExportActiveGrid(grid::GridExportFormat::Html, ListExportCaption(windowTitle()) + QStringLiteral(".html"),
                     true);
}

void TFStdDev::AXMLGonderExecute()
{
    ExportActiveGrid(grid::GridExportFormat::XmlSpreadsheet,
                     ListExportCaption(windowTitle()) + QStringLiteral(".xml"), true);
}

void TFStdDev::ATextGonderExecute()
{
    ExportActiveGrid(grid::GridExportFormat::Text, ListExportCaption(windowTitle()) + QStringLiteral(".txt"),
                     true);
}

void TFStdDev::AElExcelExecute()
{
    TDDSet* dataSet = AktifTable ? AktifTable : tDBG.get();
    grid::GridTableView* view = AktifTblView ? AktifTblView.data() : DBG;
    const HourglassScope hourglass;
    // Set before the loop hides anything, so the fields are shown again even if the export throws.
    const auto restore = qScopeGuard([dataSet] {
        for (int i = 0; i < dataSet->fieldCount(); ++i)
            dataSet->field(i).setVisible(true);
    });
    // The exporter gets the dataset, not the grid, so the columns' visibility is carried over to
    // the fields first. A field without a column keeps its own.
    for (int i = 0; i < dataSet->fieldCount(); ++i)
        if (const grid::GridColumn* column = view->columns().byFieldName(dataSet->field(i).name()))
            dataSet->field(i).setVisible(column->isVisible());
    Registered(ListFormOutput().ExportDataSetToExcel, "ExportDataSetToExcel")(dataSet, windowTitle());
}

void TFStdDev::ADexcelExecute()
{
    Registered(ListFormOutput().ExportDataSetToExcel, "ExportDataSetToExcel")(TDBD.get(), windowTitle());
}

void TFStdDev::BtnDExcelClick()
{
    // Only an open, empty detail dataset raises the error; a missing detail grid ends the handler
    // quietly below.
    if (TDBD && TDBD->isActive() && TDBD->recordCount() == 0)
        RaiseError(QStringLiteral("Gönderilecek Kayıt Yok ! "));
    if (!DBD) return;
    Registered(ListFormOutput().ExportGridToExcel, "ExportGridToExcel")(*DBD, windowTitle());
}
