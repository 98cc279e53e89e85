/*
 * Runs a modal chooser over the files of one report folder, from which a report is previewed,
 * printed, mailed, designed or managed as a file. ShowFileReportChooser sets the folder and
 * printers, prepares the shared FFastReport3 with the caller's data sets, and then shows the form.
 * The output buttons first load the selected file through RaporuYukle, then produce output once or
 * per selected grid row. The form is kept between showings, while the report host and the data set
 * adapters are released after each one.
 */
#include "reporting/queryform/RaporSec.h"

#include "core/FtpHook.h"
#include "core/data/Config.h"
#include "core/data/ConfigFlag.h"
#include "core/messages/MessageDialogs.h"
#include "core/messages/Translate.h"
#include "core/settings/ProgramFolders.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/FileUtils.h"
#include "forms/base/ListFormOutput.h"
#include "forms/base/RaiseError.h"
#include "forms/dialogs/UploadAccessCode.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/files/BareFileName.h"
#include "platform/files/ProgramFolderFiles.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/report/data/DataSet.h"
#include "platform/report/model/Report.h"
#include "platform/ui/GuardedHandler.h"
#include "platform/ui/NamedButton.h"
#include "platform/ui/PrinterList.h"
#include "platform/ui/UiServices.h"
#include "reporting/export/SDMMail.h"
#include "reporting/hosts/FastReport3.h"
#include "reporting/hosts/MasterDataSet.h"
#include "reporting/hosts/SDMReports.h"
#include "reporting/settings/ReportingGlobals.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTime>
#include <QVBoxLayout>

namespace {

// Adapters of the list form's data sets for the current print.
std::vector<std::unique_ptr<MasterDataSet>> ChooserDataSets;

QString PerComputerPrinterKey()
{
    return HostName + QStringLiteral(" Std Yazıcı");
}

// Full + suffix + n for the first n from 1 whose file does not exist.
QString FirstFreeName(const QString& Base)
{
    for (int n = 1;; ++n)
        if (!QFileInfo::exists(Base + QString::number(n))) return Base + QString::number(n);
}

// The rename target is the folder plus this text, so a name with a path in it would take the file
// out of the folder.
void RequirePlainName(const QString& Name)
{
    if (!files::isBareFileName(Name)) RaiseError(QStringLiteral("Geçersiz dosya adı: ") + Name);
}

// ChooserDataSets owns the adapter; the returned pointer is valid until that list is cleared.
// Holding the adapters by unique_ptr keeps their addresses fixed when the vector grows.
report::DataSet* Adapt(db::Dataset* DataSet)
{
    if (!DataSet) return nullptr;
    ChooserDataSets.push_back(std::make_unique<MasterDataSet>(DataSet));
    return ChooserDataSets.back().get();
}

} // namespace

TFRaporSec::TFRaporSec(QWidget* Owner) : TFSimple(Owner)
{
    setObjectName(QStringLiteral("FRaporSec"));
    setWindowTitle(QStringLiteral("Rapor Seç"));
    resize(460, 520);
    BtnPost->setText(QStringLiteral("&Yazdır"));
    BtnPost->hide();
    auto* layout = new QVBoxLayout(Panel3);
    RFLB = new QListWidget(Panel3);
    RFLB->setObjectName(QStringLiteral("RFLB"));
    layout->addWidget(RFLB, 1);

    Panel4 = new QWidget(Panel3);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto* printerBar = new QHBoxLayout(Panel4);
    printerBar->setContentsMargins(0, 0, 0, 0);
    CBPrinter = new QComboBox(Panel4);
    CBPrinter->setObjectName(QStringLiteral("CBPrinter"));
    CBPrinter->setEditable(true);
    SpeedButton1 = ui::namedButton(Panel4, "SpeedButton1", QStringLiteral("Seçilen Yazıcıyı Sabitle"));
    printerBar->addWidget(CBPrinter, 1);
    printerBar->addWidget(SpeedButton1);
    layout->addWidget(Panel4);

    auto* outputs = new QHBoxLayout;
    btnekran = ui::namedButton(Panel3, "btnekran", QStringLiteral("&Ekran"));
    btnekran->setDefault(true);
    SBYazdir = ui::namedButton(Panel3, "SBYazdir", QStringLiteral("&Yazıcı"));
    SBMail = ui::namedButton(Panel3, "SBMail", QStringLiteral("E-&Mail"));
    for (QPushButton* button : {btnekran, SBYazdir, SBMail})
        outputs->addWidget(button);
    layout->addLayout(outputs);

    TasPanel = new QWidget(Panel3);
    TasPanel->setObjectName(QStringLiteral("TasPanel"));
    auto* design = new QHBoxLayout(TasPanel);
    design->setContentsMargins(0, 0, 0, 0);
    btnUpload = ui::namedButton(TasPanel, "btnUpload", QStringLiteral("&Upload"));
    btnguncelle = ui::namedButton(TasPanel, "btnguncelle", QStringLiteral("Güncelle"));
    btnaddegistir = ui::namedButton(TasPanel, "btnaddegistir", QStringLiteral("&Ad Değiştir"));
    btnraporsil = ui::namedButton(TasPanel, "btnraporsil", QStringLiteral("Rapor Sil"));
    btnkopyala = ui::namedButton(TasPanel, "btnkopyala", QStringLiteral("K&opyala"));
    btntasarla = ui::namedButton(TasPanel, "btntasarla", QStringLiteral("&Tasarla"));
    btnyeni = ui::namedButton(TasPanel, "btnyeni", QStringLiteral("Yeni Rapor"));
    for (QPushButton* button :
         {btnUpload, btnguncelle, btnaddegistir, btnraporsil, btnkopyala, btntasarla, btnyeni})
        design->addWidget(button);
    layout->addWidget(TasPanel);

    // Each click reaches its handler through ui::guarded; a new button should be connected through
    // this helper to behave like the rest.
    const auto on = [this](QPushButton* Button, void (TFRaporSec::*Handler)()) {
        connect(Button, &QPushButton::clicked, this, ui::guarded([this, Handler] { (this->*Handler)(); }));
    };
    on(btnekran, &TFRaporSec::btnekranClick);
    on(SBYazdir, &TFRaporSec::SBYazdirClick);
    on(SBMail, &TFRaporSec::SBMailClick);
    on(btnUpload, &TFRaporSec::btnUploadClick);
    on(btnguncelle, &TFRaporSec::btnguncelleClick);
    on(btnaddegistir, &TFRaporSec::YenidenAdlandirExecute);
    on(btnraporsil, &TFRaporSec::RaporSilExecute);
    on(btnkopyala, &TFRaporSec::KopyalaExecute);
    on(btntasarla, &TFRaporSec::TasarimExecute);
    on(btnyeni, &TFRaporSec::YeniRaporExecute);
    on(SpeedButton1, &TFRaporSec::PrnYaziciSabitleExecute);
    connect(RFLB, &QListWidget::currentRowChanged, this, ui::guarded([this] { RFLBChange(); }));
}

TFRaporSec::~TFRaporSec() = default;

// FFolder is absolute and ends in a slash, and the other methods append file names to it directly.
void TFRaporSec::SetFolder(const QString& Folder)
{
    FFolder = QDir(Folder).absolutePath() + u'/';
    // Emptied first so that RefreshList finds no earlier selection; otherwise a file of the same
    // name in the new folder would be picked.
    RFLB->clear();
    RefreshList();
    if (RFLB->count() > 0) RFLB->setCurrentRow(0);
}

// Reloads the folder and selects the same file name again. When that name is gone, as after a
// rename or delete, the first row is taken.
void TFRaporSec::RefreshList()
{
    const QString current = RFLB->currentItem() ? RFLB->currentItem()->text() : QString();
    // Keeps RFLBChange from running for the passing selection changes while the list is rebuilt.
    QSignalBlocker block(RFLB);
    RFLB->clear();
    const QStringList files =
        QDir(FFolder).entryList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    RFLB->addItems(files);
    const QList<QListWidgetItem*> same = RFLB->findItems(current, Qt::MatchExactly);
    if (!same.isEmpty())
        RFLB->setCurrentItem(same.first());
    else if (RFLB->count() > 0)
        RFLB->setCurrentRow(0);
}

// Full path of the selected file, or an empty string without a selection, which callers must test
// for.
QString TFRaporSec::SelectedFile() const
{
    return RFLB->currentItem() ? FFolder + RFLB->currentItem()->text() : QString();
}

QString TFRaporSec::PerReportPrinterKey() const
{
    // The folder occurs twice, since SelectedFile is already a full path. Pinned printers are
    // stored under this exact text, so changing its form would lose them.
    return HostName + u' ' + FFolder + u' ' + SelectedFile() + QStringLiteral(" Std Yazıcı");
}

void TFRaporSec::SelectPinnedPrinter()
{
    const QString key = PerReportPrinterMode ? PerReportPrinterKey() : PerComputerPrinterKey();
    const QString printer = ReadComputerConfig(QStringLiteral("StdPrinter"), key, QString());
    // A report without a pinned printer leaves the box as it is. In per-computer mode the lookup
    // below still runs, and a name not on the list gives index -1, which clears the choice.
    if (PerReportPrinterMode && printer.isEmpty()) return;
    CBPrinter->setCurrentIndex(CBPrinter->findText(printer));
}

void TFRaporSec::FormShow()
{
    TFSimple::FormShow();
    RFLB->setFocus();
    QString folder = FFolder;
    const QString program = ProgramFolder();
    // Makes the folder relative to the program folder: with "C:/P/" as program folder,
    // "C:/P/Rapor/Stok/" ends as "Rapor\Stok" after the next steps. A folder outside it keeps its
    // full path.
    if (folder.startsWith(program)) folder = folder.mid(program.size());
    if (folder.endsWith(u'/')) folder.chop(1);
    setup_altdizin = QDir::toNativeSeparators(folder).replace(u'/', u'\\');
    btnguncelle->setToolTip(setup_altdizin + QStringLiteral(" Dizinindeki dosyalar gunceller."));
    SelectPinnedPrinter();
    // The form is reused, so the test for a panel already hidden keeps it from shrinking again at
    // each showing.
    if (UserLevel < 5 && !TasPanel->isHidden()) {
        TasPanel->hide();
        resize(width(), height() - TasPanel->sizeHint().height());
    }
    PerReportPrinterMode = ReadConfigFlag(QStringLiteral("Rapor Seç"),
                                          QStringLiteral("Form Adı bazinda Yazici Sabitlensin"), false);
}

// Returns false when no file is selected or no report host exists, and callers must then stop.
// CurrentReportName is cleared first, so it stays empty if loading does not complete.
bool TFRaporSec::RaporuYukle()
{
    CurrentReportName.clear();
    const QString file = SelectedFile();
    if (file.isEmpty() || !FFastReport3) return false;
    FFastReport3->fr->loadFromFile(file);
    CurrentReportName = file;
    // Pictures and titles are filled in after loading because they belong to the report just read
    // from the file.
    FillLogoPictures(*FFastReport3, {QStringLiteral("LOGO"), QStringLiteral("Picture1")});
    FillReportTitles(*FFastReport3);
    return true;
}

// Without a grid or its data set the output runs once on the data as it stands. Otherwise it runs
// once per selected row with the list moved to that row, and the list stays on the last one
// afterwards.
void TFRaporSec::ForEachSelectedRow(const std::function<void()>& Output, TRowOutput Kind)
{
    db::Dataset* list = DBG ? DBG->dataset() : nullptr;
    if (!DBG || !list) {
        Output();
        return;
    }
    // With at most one row selected, the selection is replaced by the current record, so a single
    // selected row elsewhere in the grid does not count. An empty list without a selection gives
    // no output.
    if (DBG->selectedCount() <= 1 && list->recordCount() > 0) {
        DBG->clearSelection();
        DBG->selectBookmark(list->bookmark());
    }
    const QList<db::Bookmark> rows = DBG->selectedBookmarks();
    db::Dataset* record = RDBD ? RDBD->dataset() : nullptr;
    // For screen output the record set stays open while its own grid has selected rows; for other
    // kinds it is closed before each move of the list.
    const bool closeRecord = record && (Kind != TRowOutput::Screen || RDBD->selectedCount() == 0);
    for (db::Bookmark row : rows) {
        if (closeRecord) record->close();
        list->gotoBookmark(row);
        Output();
    }
}

void TFRaporSec::btnekranClick()
{
    if (!RaporuYukle()) return;
    // A list in grid mode gets one preview per selected row.
    if (DBG && DBG->gridMode()) {
        ForEachSelectedRow([] { FFastReport3->ShowReport(); }, TRowOutput::Screen);
        return;
    }
    // Outside grid mode there is a single preview, and the list's position is not touched.
    FFastReport3->ShowReport();
}

// Called once per row, because the report has to be prepared again after the list has moved. If
// preparing fails, that row prints nothing.
void TFRaporSec::PrintOnce()
{
    FFastReport3->fr->setPrinterName(CBPrinter->currentText());
    if (FFastReport3->PrepareReport()) FFastReport3->PrintPrepared();
}

void TFRaporSec::SBYazdirClick()
{
    if (!RaporuYukle()) return;
    ForEachSelectedRow([this] { PrintOnce(); });
}

// With the standard mail setting on, the report host sends the mail itself. Otherwise the prepared
// pages become a PDF that SendMail attaches.
void TFRaporSec::MailOnce()
{
    FFastReport3->fr->setPrinterName(CBPrinter->currentText());
    if (!FFastReport3->PrepareReport()) return;
    if (ReadConfigFlag(QStringLiteral("Fast Report Mail"),
                       QStringLiteral("Standart Bir Mail Programi Kullaniliyor"), true)) {
        FFastReport3->ExportByMail();
        return;
    }
    // The time keeps the names of successive exports apart, and its colons are replaced because
    // Windows file names cannot contain them: "A.fr3" at 14:05:09 gives "A.fr3_14_05_09.pdf".
    const QString name =
        SafeFileName(RFLB->currentItem()->text() + u'_' +
                     QTime::currentTime().toString(QStringLiteral("HH:mm:ss")).replace(u':', u'_') +
                     QStringLiteral(".pdf"));
    const QString pdf = ExportFolder() + name;
    FFastReport3->ExportPreparedToPdf(pdf);
    QString recipient;
    // The recipient comes from the EMAIL field of the set bound as frDB. It stays empty when that
    // set is not bound, lacks the field or has no rows.
    if (report::DataSet* first = FFastReport3->BoundDataSet(QStringLiteral("frDB")))
        if (const int field = first->fieldIndex(QStringLiteral("EMAIL")); field >= 0 && first->rowCount() > 0)
            recipient = first->value(field).toString();
    SendMail(recipient, QString(), QString(), 0, pdf, 1, true);
}

void TFRaporSec::SBMailClick()
{
    if (!RaporuYukle()) return;
    ForEachSelectedRow([this] { MailOnce(); });
}

// Matters just in per-report mode: selecting a file with a pinned printer switches the box to it,
// while a file without one keeps the present choice.
void TFRaporSec::RFLBChange()
{
    if (!PerReportPrinterMode) return;
    const QString printer =
        ReadComputerConfig(QStringLiteral("StdPrinter"), PerReportPrinterKey(), QString());
    if (!printer.isEmpty()) CBPrinter->setCurrentIndex(CBPrinter->findText(printer));
}

// Writes under the same section and keys that SelectPinnedPrinter and RFLBChange read, so these
// places must change together.
void TFRaporSec::PrnYaziciSabitleExecute()
{
    WriteComputerConfig(QStringLiteral("StdPrinter"),
                        PerReportPrinterMode ? PerReportPrinterKey() : PerComputerPrinterKey(),
                        CBPrinter->currentText());
}

void TFRaporSec::TasarimExecute()
{
    if (RaporuYukle()) FFastReport3->DesignReport();
}

void TFRaporSec::YeniRaporExecute()
{
    if (!FFastReport3) return;
    const QString folder = FFolder;
    FFastReport3->LoadBuiltInDesign();
    // With no file name the first save asks for a path. The hook then stores the chosen path in
    // the report, and later plain saves go there without asking.
    FFastReport3->fr->setFileName(QString());
    FFastReport3->SetDesignerSaveHook([folder](report::Report& Report, bool SaveAs) {
        QString path = Report.fileName();
        if (SaveAs || path.isEmpty()) {
            const std::optional<QString> chosen = ui::uiServices().chooseSaveFile(
                QStringLiteral("Rapor Kaydet"), folder, QStringLiteral("*.fr3"));
            // Cancelling the dialog reports to the designer that nothing was saved.
            if (!chosen) return false;
            path = *chosen;
        }
        Report.saveToFile(path);
        Report.setFileName(path);
        return true;
    });
    FFastReport3->DesignReport();
    // Taken off again so that this hook does not answer saves of an existing report opened later
    // through TasarimExecute.
    FFastReport3->SetDesignerSaveHook({});
    RefreshList();
}

// The copy of "A.fr3" is named "A.fr3 Kopya 1", or with the next free number. A failed copy shows
// no message; the list is reloaded either way.
void TFRaporSec::KopyalaExecute()
{
    const QString file = SelectedFile();
    if (file.isEmpty()) return;
    try {
        CopyFileTo(file, FirstFreeName(file + QStringLiteral(" Kopya ")));
    } catch (const std::exception&) {
    }
    RefreshList();
}

void TFRaporSec::YenidenAdlandirExecute()
{
    if (!RFLB->currentItem()) return;
    const QString current = RFLB->currentItem()->text();
    const std::optional<QString> answer =
        ui::uiServices().inputText(QStringLiteral("Meroz"), Translate(QStringLiteral("Yeni adı")), current);
    // Cancelling, an empty answer and an unchanged name all leave the file alone.
    if (!answer || answer->isEmpty() || *answer == current) return;
    RequirePlainName(*answer);
    files::moveFile(FFolder + current, FFolder + *answer);
    RefreshList();
}

// The file is moved, not erased: "A.fr3" goes to "SIL/A.fr3 Sil-1", and a second deletion of that
// name gets "Sil-2". The SIL folder does not appear in the list, which takes files only.
void TFRaporSec::RaporSilExecute()
{
    const QString file = SelectedFile();
    if (file.isEmpty()) return;
    if (!AskYesNo(file + Translate(QStringLiteral(" Silinecektir; Emin misiniz?")))) return;
    const QString bin = FFolder + QStringLiteral("SIL/");
    files::createFolders(bin);
    files::moveFile(file, FirstFreeName(bin + RFLB->currentItem()->text() + QStringLiteral(" Sil-")));
    RefreshList();
}

void TFRaporSec::btnguncelleClick()
{
    // Uses the folder text that FormShow derives, so the form must have been shown first.
    FtpDizinIndir(setup_altdizin, setup_altdizin);
    RefreshList();
}

void TFRaporSec::btnUploadClick()
{
    // The access code is asked for only when a file is selected.
    if (!RFLB->currentItem() || !AskUploadAccessCode()) return;
    FtpDosyalariYukle(setup_altdizin + u'\\' + RFLB->currentItem()->text(), QString());
}

void TFRaporSec::BtnVazgecClick()
{
    TFSimple::BtnVazgecClick();
    close();
}

TFRaporSec* FileReportChooser()
{
    return KeptChooser;
}

// The data sets and grids are borrowed from the caller and must outlive the showing. Folder and
// printers are set before ShowModal because FormShow derives the transfer folder and selects the
// pinned printer from them.
void ShowFileReportChooser(const TFileReportChooserRequest& Request)
{
    if (!KeptChooser) KeptChooser = new TFRaporSec(QApplication::activeWindow());
    TFRaporSec& chooser = *KeptChooser;
    chooser.SetFolder(Request.Folder);
    chooser.CBPrinter->clear();
    chooser.CBPrinter->addItems(ui::printerList().printerNames());
    // The report host goes before the adapters, since it was given plain pointers to them when the
    // sets were bound.
    FreeFastReport3();
    ChooserDataSets.clear();
    TFFastReport3::PrepareForm(0);
    const std::pair<const char*, db::Dataset*> links[] = {{"frDB", Request.ListDataSet},
                                                          {"frDB2", Request.RecordDataSet},
                                                          {"frDB3", Request.DetailDataSet},
                                                          {"frDB4", Request.BalanceDataSet},
                                                          {"frDB6", Request.BranchDataSet}};
    // A data set the caller leaves null is not bound, so its name is missing from the report host
    // for this showing.
    for (const auto& [name, dataSet] : links)
        if (dataSet) FFastReport3->BindDataSet(QString::fromLatin1(name), Adapt(dataSet));
    chooser.DBG = Request.DBG;
    chooser.RDBD = Request.RDBD;
    chooser.Modal = true;
    // The guard also runs when ShowModal ends with an exception, and keeps the same order of host
    // first, adapters second.
    const auto release = qScopeGuard([] {
        FreeFastReport3();
        ChooserDataSets.clear();
    });
    chooser.ShowModal();
}

void ReleaseFileReportChooser()
{
    delete KeptChooser.data();
}
