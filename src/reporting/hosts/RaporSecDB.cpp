/*
 * Lists the stored report designs of one form class and lets the user pick one, a printer and an
 * action. An entry point sets the class name and filter and then opens TReports; the dataset's
 * events add the deleted-row filter, move to the default design and refresh the buttons and the
 * printer. Buttons don't do work themselves but trigger actions, whose handlers act on the current
 * row of TReports. The printer list has to be filled and the class name set before the table
 * opens, because the event handlers read both.
 */
#include "reporting/hosts/RaporSecDB.h"

#include "core/data/Config.h"
#include "core/data/ConfigFlag.h"
#include "core/data/DDSet.h"
#include "core/data/SDM.h"
#include "core/data/SQLLiterals.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/KrvUtils.h"
#include "forms/base/FormFactory.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/report/model/Report.h"
#include "platform/ui/GuardedHandler.h"
#include "platform/ui/PrinterList.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

// Being static, the value read by one window's FormShow also decides which printer key other open
// choosers use.
bool TFRaporSecDB::PrinterPerDesign = false;

namespace {

const QString PrinterSection = QStringLiteral("StdPrinter");

QPushButton* button(QWidget* Parent, const char* Name, const QString& Caption)
{
    auto* Button = new QPushButton(Caption, Parent);
    Button->setObjectName(QLatin1String(Name));
    return Button;
}

} // namespace

TFRaporSecDB::TFRaporSecDB(QWidget* Owner) : TFormML(Owner)
{
    // Only wires things up and opens nothing. The handlers set here use the menu, the combo box
    // and the actions, so the table must stay closed until CreateComponents and CreateActions have
    // run.
    setObjectName(QStringLiteral("FRaporSecDB"));
    setWindowTitle(QStringLiteral("Rapor Seç"));
    TReports = std::make_unique<TDDSet>(QStringLiteral("TReports"));
    if (FSDM) TReports->setConnection(FSDM->DBSetup);
    TReports->eTableName = QStringLiteral("REPORTS");
    TReports->eColumns = QStringLiteral("UUID, REPORTNAME,DELETED,CREATED");
    // Matches no row, so an open before SetListFilter gives an empty list rather than the designs
    // of every class.
    TReports->eFilter = QStringLiteral("1=0");
    TReports->eOrder = QStringLiteral("REPORTNAME");
    TReports->events.beforeOpen = [this](db::Dataset&) { TReportsBeforeOpen(); };
    TReports->events.afterOpen = [this](db::Dataset&) { TReportsAfterOpen(); };
    TReports->events.afterScroll = [this](db::Dataset&) { TReportsAfterScroll(); };
    CreateComponents();
    CreateActions();
}

TFRaporSecDB::~TFRaporSecDB()
{
    // The application owns the hosts, not this window, and their save hooks capture this, so they
    // must not outlive it. A second call after FormDestroy finds the guarded pointers null and
    // does nothing.
    FreeHosts();
}

void TFRaporSecDB::FormDestroy()
{
    FreeHosts();
    TFormML::FormDestroy();
}

void TFRaporSecDB::CreateComponents()
{
    auto* Main = new QVBoxLayout(this);
    lblReportName = new QLabel(this);
    lblReportName->setObjectName(QStringLiteral("lblReportName"));
    Main->addWidget(lblReportName);

    TasPanel = new QWidget(this);
    TasPanel->setObjectName(QStringLiteral("TasPanel"));
    Main->addWidget(TasPanel);

    dsReports = new db::DataSource(TReports.get(), this);
    gridReport = new grid::GridTableView(this);
    gridReport->setObjectName(QStringLiteral("gridReport"));
    gridReport->setDataSource(dsReports);
    gridReport->setEditing(false);
    gridReport->setIncrementalSearch(true);
    gridReport->setNoDataText(QStringLiteral("<Hiç Rapor Tasarımı Yok>"));
    gridReport->setContextMenuPolicy(Qt::CustomContextMenu);
    grid::GridColumn* Name = gridReport->columns().add(QStringLiteral("REPORTNAME"));
    Name->setCaption(QStringLiteral("Rapor"));
    Name->setWidth(300);
    Name->setSorting(grid::SortOrder::Ascending, 0);
    gridReport->columns().add(QStringLiteral("CREATED"))->setCaption(QStringLiteral("Oluşturma"));
    // Strikes out deleted designs, which are listed only while mnuSilinenler is checked. The text
    // is read by row number rather than through the cursor, so painting does not change the
    // current record.
    gridReport->setCellDrawHook([this](grid::GridCellDraw& Cell) {
        const db::Field* Deleted =
            TReports->isActive() ? TReports->findField(QStringLiteral("DELETED")) : nullptr;
        if (Deleted && Deleted->displayTextAt(Cell.row).toUpper() == QLatin1String("TRUE"))
            Cell.option.font.setStrikeOut(true);
    });
    Main->addWidget(gridReport, 1);

    auto* PrinterRow = new QHBoxLayout;
    CBPrinter = new QComboBox(this);
    CBPrinter->setObjectName(QStringLiteral("CBPrinter"));
    PrinterRow->addWidget(CBPrinter, 1);
    btnYaziciSabitle = button(this, "btnYaziciSabitle", QStringLiteral("Seçilen Yazıcıyı Sabitle"));
    PrinterRow->addWidget(btnYaziciSabitle);
    Main->addLayout(PrinterRow);

    auto* Bottom = new QHBoxLayout;
    SBMail = button(this, "SBMail", QStringLiteral("E-&Mail"));
    SBYazdir = button(this, "SBYazdir", QStringLiteral("&Yazıcı"));
    btnekran = button(this, "btnekran", QStringLiteral("&Ekran"));
    btnekran->setDefault(true);
    BtnVazgec = button(this, "BtnVazgec", QStringLiteral("&Vazgeç"));
    for (QPushButton* B : {SBMail, SBYazdir, btnekran, BtnVazgec})
        Bottom->addWidget(B);
    Main->addLayout(Bottom);
    connect(BtnVazgec, &QPushButton::clicked, this, ui::guarded(this, &QWidget::close));

    PopupMenu = new QMenu(this);
    mnuSilinenler = PopupMenu->addAction(QStringLiteral("Silinen Raporları Göster/Gizle"));
    mnuSilinenler->setObjectName(QStringLiteral("mnuSilinenler"));
    mnuSilinenler->setCheckable(true);
    VarsaylanOlarakAta1 = PopupMenu->addAction(QStringLiteral("Varsayılan Olarak Ata"));
    VarsaylanOlarakAta1->setObjectName(QStringLiteral("VarsaylanOlarakAta1"));
    connect(mnuSilinenler, &QAction::triggered, this, ui::guarded([this] { mnuSilinenlerClick(); }));
    connect(VarsaylanOlarakAta1, &QAction::triggered, this,
            ui::guarded([this] { VarsaylanOlarakAta1Click(); }));
    connect(gridReport, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& At) { PopupMenu->popup(gridReport->mapToGlobal(At)); });
    // Onizle is made later, in CreateActions; the lambda reads the member when it fires, so this
    // order works.
    connect(gridReport, &grid::GridTableView::cellDoubleClicked, this,
            ui::guarded([this] { Onizle->trigger(); }));
    connect(gridReport, &grid::GridTableView::focusedRecordChanged, this,
            ui::guarded([this] { UpdateActions(); }));
}

void TFRaporSecDB::CreateActions()
{
    // Stores the new action in the member passed by reference. Adding it to the window is what
    // lets a shortcut work for an action that has no button, as with AUpload.
    const auto action = [this](QAction*& Action, const char* Name, const QString& Caption, auto Handler) {
        Action = new QAction(Caption, this);
        Action->setObjectName(QLatin1String(Name));
        addAction(Action);
        connect(Action, &QAction::triggered, this, ui::guarded(Handler));
    };
    action(Onizle, "Onizle", QStringLiteral("&Ekran"), [this] { OnizleExecute(TOutput::Screen); });
    action(Yazici, "Yazici", QStringLiteral("&Yazıcı"), [this] { OnizleExecute(TOutput::Printer); });
    action(EMail, "EMail", QStringLiteral("E-&Mail"), [this] { OnizleExecute(TOutput::Mail); });
    action(YeniRapor, "YeniRapor", QStringLiteral("Yeni Rapor"), [this] { YeniRaporExecute(); });
    action(Tasarim, "Tasarim", QStringLiteral("Tasarla"), [this] { TasarimExecute(); });
    action(Kopyala, "Kopyala", QStringLiteral("Kopyala"), [this] { KopyalaExecute(); });
    action(YenidenAdlandir, "YenidenAdlandir", QStringLiteral("Ad Değiştir"),
           [this] { YenidenAdlandirExecute(); });
    action(RaporSil, "RaporSil", QStringLiteral("Rapor Sil"), [this] { RaporSilExecute(); });
    action(PrnYaziciSabitle, "PrnYaziciSabitle", QStringLiteral("Seçilen Yazıcıyı Sabitle"),
           [this] { PrnYaziciSabitleExecute(); });
    action(AUpload, "AUpload", QStringLiteral("Upload"), [this] { AUploadExecute(); });
    AUpload->setShortcut(QKeySequence(Qt::ALT | Qt::Key_U));

    auto* Design = new QHBoxLayout(TasPanel);
    // Copies the action pointers, so it has to come after the action(...) calls above.
    const struct
    {
        const char* Name;
        const char* Caption;
        QAction* Action;
    } DesignButtons[] = {{"btnYeni", "Yeni Rapor", YeniRapor},
                         {"btnTasarla", "&Tasarla", Tasarim},
                         {"btnKopyala", "K&opyala", Kopyala},
                         {"btnSil", "Rapor Sil", RaporSil},
                         {"btnAdDegistir", "&Ad Değiştir", YenidenAdlandir}};
    for (const auto& D : DesignButtons) {
        QPushButton* B = button(TasPanel, D.Name, QString::fromUtf8(D.Caption));
        connect(B, &QPushButton::clicked, D.Action, &QAction::trigger);
        // Keeps the button's enabled state equal to the action's, so UpdateActions has to touch
        // only actions. The pointer is captured by value because the table is gone when this
        // method returns.
        connect(D.Action, &QAction::changed, B, [B, A = D.Action] { B->setEnabled(A->isEnabled()); });
        Design->addWidget(B);
    }
    btnguncelle = button(TasPanel, "btnguncelle", QStringLiteral("Güncelle"));
    connect(btnguncelle, &QPushButton::clicked, this, ui::guarded([this] { btnguncelleClick(); }));
    Design->addWidget(btnguncelle);
    connect(btnYaziciSabitle, &QPushButton::clicked, PrnYaziciSabitle, &QAction::trigger);
    for (auto [Button, Action] : {std::pair{SBMail, EMail}, {SBYazdir, Yazici}, {btnekran, Onizle}}) {
        connect(Button, &QPushButton::clicked, Action, &QAction::trigger);
        // The init captures are needed because, before C++20, a lambda cannot capture structured
        // bindings directly.
        connect(Action, &QAction::changed, Button,
                [B = Button, A = Action] { B->setEnabled(A->isEnabled()); });
    }
    // Comes after the connections, so that disabling the actions for the still closed table
    // reaches their buttons too.
    UpdateActions();
}

void TFRaporSecDB::UpdateActions()
{
    // These seven actions work on the current row. YeniRapor, AUpload and PrnYaziciSabitle are
    // left out and stay enabled on an empty list.
    const bool HasRow = TReports->isActive() && !TReports->isEmpty();
    for (QAction* Action : {Onizle, Yazici, EMail, Tasarim, Kopyala, YenidenAdlandir, RaporSil})
        Action->setEnabled(HasRow);
    lblReportName->setText(CurrentReportName());
}

// ---- entry points ------------------------------------------------------------------------

void TFRaporSecDB::Prepare(const QString& AClassName, QWidget* ASender, db::Dataset* tFR, db::Dataset* tFR2,
                           db::Dataset* tFR3)
{
    // The data sets and the sender go first because GetPreviewReport reads them when it builds its
    // host.
    FtFR = tFR;
    FtFR2 = tFR2;
    FtFR3 = tFR3;
    FSender = ASender;
    EnsureReportsTable(*FSDM->DBSetup);
    FillPrinterList();
    FClassName = AClassName;
    // The class name is quoted as an SQL literal, since the filter is plain text.
    SetListFilter(QStringLiteral(" MODULID = ") + QString::number(ModuleId) +
                  QStringLiteral(" AND FORMCLASS = ") + QuotedSQL(FClassName));
    OpenReports();
    // The preview host comes first: making it fills an empty FRecordIds, and the designer host is
    // then given the same ids.
    GetPreviewReport();
    GetReportDesigner();
}

TFRaporSecDB* TFRaporSecDB::Show(const QString& AClassName, QWidget* ASender, db::Dataset* tFR,
                                 db::Dataset* tFR2, db::Dataset* tFR3)
{
    // The unique_ptr frees the form if Prepare throws. Once shown, the form deletes itself on
    // closing, so the caller must neither delete the returned pointer nor use it after that.
    std::unique_ptr<TFRaporSecDB> Form(CreateForm<TFRaporSecDB>());
    Form->setAttribute(Qt::WA_DeleteOnClose);
    Form->Prepare(AClassName, ASender, tFR, tFR2, tFR3);
    Form->show();
    return Form.release();
}

int TFRaporSecDB::ShowModal(const QString& AClassName, QWidget* ASender, db::Dataset* tFR, db::Dataset* tFR2,
                            db::Dataset* tFR3)
{
    // Blocks until the window closes; the form is destroyed when this function returns.
    std::unique_ptr<TFRaporSecDB> Form(CreateForm<TFRaporSecDB>());
    Form->Prepare(AClassName, ASender, tFR, tFR2, tFR3);
    return Form->exec();
}

void TFRaporSecDB::PreviewReport(const QString& AReportName, const QString& AClassName, QWidget* ASender,
                                 const QStringList& ARecordIDs)
{
    std::unique_ptr<TFRaporSecDB> Form(CreateForm<TFRaporSecDB>());
    EnsureReportsTable(*FSDM->DBSetup);
    Form->GetReportDesigner();
    Form->FillPrinterList();
    Form->FClassName = AClassName;
    Form->FSender = ASender;
    // Set before the preview host is made, so that the given ids win. An empty list makes
    // GetPreviewReport fall back to the rows selected in the sender.
    Form->FRecordIds = ARecordIDs;
    Form->SetListFilter(QStringLiteral("MODULID=") + QString::number(ModuleId) +
                        QStringLiteral(" AND FORMCLASS = ") + QuotedSQL(AClassName));
    Form->OpenReports();
    if (Form->TReports->locate(QStringLiteral("REPORTNAME"), {AReportName},
                               db::LocateOptions(db::LocateOption::PartialKey))) {
        // Runs the design on the located row without showing the chooser itself.
        Form->OnizleExecute(TOutput::Screen);
        return;
    }
    Form->OpenNewDesign(AReportName);
}

// ---- the list ------------------------------------------------------------------------------

void TFRaporSecDB::SetListFilter(const QString& Filter)
{
    // Closing first means the new filter takes effect at the next open. The list stays closed
    // until the caller runs OpenReports.
    TReports->close();
    TReports->eFilter = Filter;
}

void TFRaporSecDB::OpenReports()
{
    // Queries the table again with the filters of the moment. TReportsAfterOpen moves to the
    // default design, so a caller that wants another row has to locate it after this call.
    TReports->close();
    TReports->open();
    UpdateActions();
}

void TFRaporSecDB::TReportsBeforeOpen()
{
    // A null DELETED counts as not deleted: rows with 0 or null are listed and a row with 1 is
    // hidden. The condition is kept apart from eFilter, so toggling it leaves the class filter
    // alone.
    TReports->eFilterUser =
        mnuSilinenler->isChecked() ? QString() : QStringLiteral(" ISNULL(DELETED,0) = 0 ");
}

void TFRaporSecDB::TReportsAfterOpen()
{
    // The default is stored per form class. With none stored the text is empty and LocateUUID
    // leaves the cursor where it is.
    LocateUUID(ReadConfig(FClassName, QStringLiteral("Varsayılan Rapor"), QString()));
}

QString TFRaporSecDB::CurrentUUID() const
{
    // An empty result means no current design, and callers such as VarsaylanOlarakAta1Click test
    // for it.
    if (!TReports->isActive() || TReports->isEmpty()) return {};
    return NormalizedUuid(TReports->fieldByName(QStringLiteral("UUID")).asString());
}

QString TFRaporSecDB::CurrentReportName() const
{
    if (!TReports->isActive() || TReports->isEmpty()) return {};
    return TReports->fieldByName(QStringLiteral("REPORTNAME")).asString();
}

void TFRaporSecDB::LocateUUID(const QString& UUID)
{
    // Normalizing lets a UUID stored without braces or in lower case still match. Text that is not
    // a GUID becomes empty and moves nothing.
    const QString Uuid = NormalizedUuid(UUID);
    if (!Uuid.isEmpty() && TReports->isActive())
        TReports->locate(QStringLiteral("UUID"), {Uuid}, db::LocateOptions(db::LocateOption::PartialKey));
}

void TFRaporSecDB::LocateName(const QString& Name)
{
    TReports->locate(QStringLiteral("REPORTNAME"), {Name}, db::LocateOptions(db::LocateOption::PartialKey));
}

void TFRaporSecDB::mnuSilinenlerClick()
{
    // The bookmark is taken first because OpenReports jumps to the default design. If the marked
    // row has just been hidden, the bookmark is no longer valid and the default stays current.
    const db::Bookmark Mark = TReports->bookmark();
    OpenReports();
    if (TReports->bookmarkValid(Mark)) TReports->gotoBookmark(Mark);
}

void TFRaporSecDB::VarsaylanOlarakAta1Click()
{
    if (!CurrentUUID().isEmpty()) WriteConfig(FClassName, QStringLiteral("Varsayılan Rapor"), CurrentUUID());
}

// ---- printers ---------------------------------------------------------------------------------

void TFRaporSecDB::FillPrinterList()
{
    // Drops the earlier choice: Qt selects the first entry when items are added to an empty combo
    // box.
    CBPrinter->clear();
    CBPrinter->addItems(ui::printerList().printerNames());
}

QString TFRaporSecDB::ComputerPrinterKey() const
{
    // The computer name is part of the key, so each computer keeps its own printer: on PC1 the key
    // is "PC1 Std Yazıcı". Changing this text would orphan the stored settings.
    return GetComputerNameStr() + QStringLiteral(" Std Yazıcı");
}

QString TFRaporSecDB::DesignPrinterKey(const QString& UUID) const
{
    // Adds the design's UUID between the computer name and the suffix, so the key survives a
    // rename of the design.
    return GetComputerNameStr() + QLatin1Char(' ') + UUID + QStringLiteral(" Std Yazıcı");
}

void TFRaporSecDB::SelectPrinter(const QString& Name)
{
    // findText gives -1 for a name that is not in the list, which clears the selection;
    // TReportsAfterScroll relies on that to notice a missing printer.
    CBPrinter->setCurrentIndex(CBPrinter->findText(Name));
}

void TFRaporSecDB::PrnYaziciSabitleExecute()
{
    // Has to choose the key by the same flag as TReportsAfterScroll, or the fixed printer would
    // not be found again.
    const QString Key = PrinterPerDesign ? DesignPrinterKey(CurrentUUID()) : ComputerPrinterKey();
    WriteComputerConfig(PrinterSection, Key, CBPrinter->currentText());
}

void TFRaporSecDB::TReportsAfterScroll()
{
    // Picks the printer for the new row: the fixed one, else the one already selected, else the
    // system default. For example, with index 1 selected and a fixed printer no longer installed,
    // SelectPrinter leaves -1 and index 1 is restored. In per-design mode a design without a fixed
    // printer simply keeps the current selection.
    UpdateActions();
    const int Previous = CBPrinter->currentIndex();
    if (PrinterPerDesign) {
        const QString Fixed = ReadComputerConfig(PrinterSection, DesignPrinterKey(CurrentUUID()), QString());
        if (!Fixed.isEmpty()) SelectPrinter(Fixed);
    } else {
        SelectPrinter(ReadComputerConfig(PrinterSection, ComputerPrinterKey(), QString()));
    }
    if (CBPrinter->currentIndex() >= 0) return;
    if (Previous >= 0)
        CBPrinter->setCurrentIndex(Previous);
    else
        SelectPrinter(ui::printerList().defaultPrinterName());
}

// ---- show and close -----------------------------------------------------------------------------

void TFRaporSecDB::FormShow()
{
    FillPrinterList();
    // Level 4 loses the design buttons and level 5 keeps them. The window shrinks by the panel's
    // height, so 600 with a 40 high panel becomes 560; once the panel is hidden, the visibility
    // test keeps a repeated show from shrinking it again.
    if (UserLevel < 5 && TasPanel->isVisible()) {
        const int Height = TasPanel->sizeHint().height();
        TasPanel->hide();
        resize(width(), height() - Height);
    }
    PrinterPerDesign = ReadConfigFlag(QStringLiteral("Rapor Seç"),
                                      QStringLiteral("Form Adı bazinda Yazici Sabitlensin"), false);
    TFormML::FormShow();
}

void TFRaporSecDB::FormClose(TCloseAction& Action)
{
    TFormML::FormClose(Action);
    // FSDM outlives this window, so the value is emptied here rather than carried into the next
    // run.
    if (FSDM) FSDM->RaporuMaileEmailAt.clear();
    // Set after the base call so that this choice wins over whatever the base left in Action.
    Action = TCloseAction::caFree;
}
