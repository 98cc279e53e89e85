/*
 * Hosts the report tree and the report designer in one window under a ribbon. ShowReports keeps a
 * single browsing window, reachable through FReportingToolMain, while DesignReport makes a
 * separate modal window of the same class for one definition and destroys it afterwards. Both set
 * the connections and the database name before the frames load anything, and BindFrameEvents
 * passes the frames' events on to the ribbon and the tree. Which context tabs show depends on the
 * focus: FocusChanged shows or hides them as it enters or leaves the grid or the tree.
 */
#include "reporting/tool/ui/ReportingToolMain.h"

#include "core/data/SDM.h"
#include "core/desktop/FormRouter.h"
#include "core/messages/MessageDialogs.h"
#include "core/windows/FormClasses.h"
#include "forms/base/FormFactory.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/grid/columns/GridColumn.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/ui/GuardedHandler.h"
#include "platform/ui/RibbonBar.h"
#include "reporting/settings/ReportingGlobals.h"
#include "reporting/tool/definition/Report.Designer.h"
#include "reporting/tool/definition/ReportToolDM.h"
#include "reporting/tool/ui/FrameDesign.h"
#include "reporting/tool/ui/FrameTree.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

namespace {

// A window opened with this name carries "(Server Mod)" in its title, and DownloadClick then takes
// DBList as its first connection.
const QString CentralDatabase = QStringLiteral("STD_REPORTS");
const QString WindowCaption = QStringLiteral("Raporlama Aracı");

} // namespace

TFReportingToolMain::TFReportingToolMain(QWidget* Owner) : TFormML(Owner)
{
    setObjectName(QStringLiteral("FReportingToolMain"));
    setWindowTitle(WindowCaption);
    // Tabs start without a context. Context 0 belongs to the design grid and context 1 to the
    // tree; FocusChanged uses the same two numbers.
    FTabContext.fill(NoContext);
    FTabContext[std::size_t(TRibbonTab::rTabGridTasarim)] = 0;
    FTabContext[std::size_t(TRibbonTab::rTabTreeDesign)] = 1;
    FTabVisible.fill(true);
    CreateComponents();
    connect(qApp, &QApplication::focusChanged, this, ui::guarded(this, &TFReportingToolMain::FocusChanged));
}

TFReportingToolMain::~TFReportingToolMain()
{
    // Design windows are of this class too, so the pointer is cleared only when it refers to this
    // window.
    if (FReportingToolMain == this) FReportingToolMain = nullptr;
    // The frames going after this part still move the focus.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

TFReportingToolMain* TFReportingToolMain::BrowsingInstance()
{
    return FReportingToolMain;
}

void TFReportingToolMain::CreateComponents()
{
    resize(1000, 700);
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    PC = new QStackedWidget(this);
    PC->setObjectName(QStringLiteral("PC"));
    tsTree = new QWidget(PC);
    tsTree->setObjectName(QStringLiteral("tsTree"));
    auto* TreeLayout = new QVBoxLayout(tsTree);
    frmTree1 = new TfrmTree(tsTree);
    frmTree1->setObjectName(QStringLiteral("frmTree1"));
    frmTree1->pnlRight->hide();
    frmTree1->ATreeDeleteNode->setText(QStringLiteral("Kategori Sil"));
    frmTree1->ATreeNewReport->setText(QStringLiteral("Rapor Ekle"));
    btnRaporla = new QPushButton(QStringLiteral("Raporla"), tsTree);
    btnRaporla->setObjectName(QStringLiteral("btnRaporla"));
    TreeLayout->addWidget(frmTree1, 1);
    TreeLayout->addWidget(btnRaporla);
    // The lambda drops the signal's item and column; RaporlaClick works from the focused node.
    connect(frmTree1->TTree, &QTreeWidget::itemDoubleClicked, this, ui::guarded([this] { RaporlaClick(); }));
    // A stored row gives its node the REPORTID text.
    connect(frmTree1->TTree, &QTreeWidget::currentItemChanged, this,
            ui::guarded(this, &TFReportingToolMain::UpdateRightsAction));
    connect(frmTree1->TTree, &QTreeWidget::itemChanged, this,
            ui::guarded(this, &TFReportingToolMain::UpdateRightsAction));
    // Lets eventFilter see the tree's key presses before the tree does.
    frmTree1->TTree->installEventFilter(this);
    connect(btnRaporla, &QPushButton::clicked, this, ui::guarded(this, &TFReportingToolMain::RaporlaClick));
    tsDesign = new QWidget(PC);
    tsDesign->setObjectName(QStringLiteral("tsDesign"));
    auto* DesignLayout = new QVBoxLayout(tsDesign);
    DesignLayout->setContentsMargins(0, 0, 0, 0);
    frmDesign1 = new TfrmDesign(tsDesign);
    frmDesign1->setObjectName(QStringLiteral("frmDesign1"));
    DesignLayout->addWidget(frmDesign1);
    PC->addWidget(tsTree);
    PC->addWidget(tsDesign);
    // The ribbon places the frames' actions.
    CreateRibbon();
    UpdateRightsAction();
    Layout->addWidget(Ribbon);
    Layout->addWidget(PC, 1);
}

// The window and both frames each hold the name, so it has to be changed through this method to
// keep them alike.
void TFReportingToolMain::SetDatabaseName(const QString& Value)
{
    FDatabaseName = Value;
    frmDesign1->SetDatabaseName(Value);
    frmTree1->SetDatabaseName(Value);
}

// ---- window events ---------------------------------------------------------------------

void TFReportingToolMain::FormCreate()
{
    TFormML::FormCreate();
    fReportToolDM();
    ApplyBrowsingLevel();
    // The main tree tab is left out, as ApplyBrowsingLevel has just set it from the user's right.
    // DesignReport turns the design and grid tabs on again for its own window.
    for (TRibbonTab Tab : {TRibbonTab::rTabTree, TRibbonTab::rTabDesign, TRibbonTab::rTabGridTasarim,
                           TRibbonTab::rTabServis, TRibbonTab::rTabTreeDesign})
        SetTabVisible(Tab, false);
}

void TFReportingToolMain::ApplyBrowsingLevel()
{
    // Without the right to design the tab is hidden, and ShowReports then activates no tab.
    SetTabVisible(TRibbonTab::rTabTreeMain, ReportDesignAllowed());
}

void TFReportingToolMain::FormClose(TCloseAction& Action)
{
    frmDesign1->FreeAll();
    if (FReportingToolMain == this) {
        // Cleared at once, so that the next ShowReports makes a new window instead of raising the
        // closed one.
        FReportingToolMain = nullptr;
        // Nobody reaches a closed browsing window again: it is freed.
        Action = TCloseAction::caFree;
        return;
    }
    // Reached by design windows only; DesignReport destroys them itself after the modal loop.
    TFormML::FormClose(Action);
}

void TFReportingToolMain::FormDestroy()
{
    // The design frame may already have been freed by FormClose or DesignReport, so its FreeAll
    // has to bear repeated calls.
    frmDesign1->FreeAll();
    frmTree1->FreeAll();
    TFormML::FormDestroy();
}

void TFReportingToolMain::FormKeyDown(QKeyEvent* Event, int& Key)
{
    // Other modifier bits, such as the keypad's, are masked out. Shift stays in the mask, so
    // Ctrl+Alt+Shift+S does not match.
    const Qt::KeyboardModifiers Modifiers =
        Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    if (Key == Qt::Key_S && Modifiers == (Qt::ControlModifier | Qt::AltModifier)) {
        // Zeroing Key marks the press as used up. Closing comes before reopening, because a
        // browsing window that is still registered would only be raised. No member is touched
        // after close(), since the window may be on its way to being freed.
        Key = 0;
        close();
        ShowReportingTool();
        return;
    }
    TFormML::FormKeyDown(Event, Key);
}

bool TFReportingToolMain::eventFilter(QObject* Watched, QEvent* Event)
{
    // Enter on the tree runs the focused report; while a title is edited it
    // ends the rename only.
    if (Event->type() == QEvent::KeyPress && Watched == frmTree1->TTree && !frmTree1->isRenaming()) {
        // Key_Return is the main key, Key_Enter the one on the keypad.
        const int Key = static_cast<QKeyEvent*>(Event)->key();
        if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
            ui::runGuarded([this] { RaporlaClick(); });
            // True ends the event here, so the tree does not act on Enter as well.
            return true;
        }
    }
    return TFormML::eventFilter(Watched, Event);
}

// ---- entry -------------------------------------------------------------------------

void TFReportingToolMain::ShowReports(db::Connection* Cnn, int AModuleId, const QString& ADatabaseName,
                                      db::Connection* AListCnn, const QString& AUserG)
{
    // An open browsing window is only brought to the front; the arguments of this call are not
    // applied to it, so another module or database needs the window closed first.
    if (FReportingToolMain) {
        FReportingToolMain->show();
        FReportingToolMain->raise();
        FReportingToolMain->activateWindow();
        return;
    }
    TFReportingToolMain* Form = CreateForm<TFReportingToolMain>(nullptr);
    FReportingToolMain = Form;
    Form->DB = Cnn;
    Form->FUserG = AUserG;
    // Without a list connection of its own the report list is read over the main one, so DBList is
    // null only if Cnn is.
    Form->DBList = AListCnn ? AListCnn : Cnn;
    Form->FModuleId = AModuleId;
    Form->SetDatabaseName(ADatabaseName);
    if (ADatabaseName == CentralDatabase)
        Form->setWindowTitle(WindowCaption + QStringLiteral(" (Server Mod)"));
    // LoadTree passes on DB, DBList, FUserG and the database name, so all four have to be set by
    // now.
    Form->LoadTree(AModuleId);
    Form->BindFrameEvents();
    Form->SetTabContext(TRibbonTab::rTabGridTasarim, 0);
    Form->SetTabContext(TRibbonTab::rTabTreeDesign, 1);
    Form->PC->setCurrentWidget(Form->tsTree);
    // The tab is hidden from users without the right to design; they get the tree and its button
    // only.
    if (Form->TabShown(TRibbonTab::rTabTreeMain)) Form->ActivateTab(TRibbonTab::rTabTreeMain);
    Form->show();
}

// A failed load is taken as a sign of absent tables: the message is shown and the tables are
// created. The tree is not loaded a second time in this call.
void TFReportingToolMain::LoadTree(int AModuleId)
{
    try {
        frmTree1->PrepareReports(DB, frmDesign1, AModuleId, FDatabaseName, DBList, FUserG);
    } catch (const db::DbError& Error) {
        // DbError has a catch of its own because its text() is used as it is, while what() gives
        // bytes that have to be read as UTF-8.
        ShowMsg(Error.text());
        CreateToolTables();
    } catch (const std::runtime_error& Error) {
        ShowMsg(QString::fromUtf8(Error.what()));
        CreateToolTables();
    }
}

void TFReportingToolMain::CreateToolTables()
{
    // The T-SQL script names DIVEROVIVI itself; on SQLite the tables belong in
    // the file that holds the listed table (the setup file for DIVEROVIVI).
    db::Connection* Target = DB;
    // On another dialect than SQL Server, "DIVEROVIVI" goes to the setup connection if FSDM
    // exists, and any other name to DBList. The chosen connection is dereferenced below and must
    // not be null.
    if (DB->dialect().kind() != db::SqlDialect::Kind::SqlServer)
        Target = FDatabaseName == QLatin1String("DIVEROVIVI") && FSDM ? FSDM->DBSetup : DBList;
    TKrvReportDesigner::DBBakim(*Target);
}

// Blocks until the design window is closed. RaporDuzenleClick and the filter window's
// btnTasarlaClick read dsg after the return, so the definition must still exist then.
void TFReportingToolMain::DesignReport(TKrvReportDesigner* dsg, const QString& ADatabaseName)
{
    if (!ReportDesignAllowed()) {
        ShowMsg(QStringLiteral("Rapor tasarlama yetkiniz yok."));
        return;
    }
    TFReportingToolMain* Form = CreateForm<TFReportingToolMain>(nullptr);
    // The guard destroys the form on every way out, an exception included. It stands right after
    // the creation so that no later step can leak the window.
    const auto Free = qScopeGuard([Form] { DestroyForm(Form); });
    Form->DB = dsg->Cnn();
    Form->DBList = dsg->CnnList() ? dsg->CnnList() : dsg->Cnn();
    Form->SetDatabaseName(ADatabaseName);
    // The tree is never loaded in a design window, so both of its tabs go.
    Form->SetTabVisible(TRibbonTab::rTabTreeMain, false);
    Form->SetTabVisible(TRibbonTab::rTabTree, false);
    Form->BindFrameEvents();
    Form->SetTabVisible(TRibbonTab::rTabDesign, true);
    Form->SetTabVisible(TRibbonTab::rTabGridTasarim, true);
    Form->SetTabContext(TRibbonTab::rTabGridTasarim, 0);
    // The grid's tab shows from the start here, not only once the grid has the focus.
    Form->SetContextVisible(0, true);
    Form->SetTabContext(TRibbonTab::rTabTreeDesign, 1);
    Form->ActivateTab(TRibbonTab::rTabDesign);
    // A failed load is only reported; the window still opens, with whatever the frame holds by
    // then.
    try {
        Form->frmDesign1->Load(dsg);
    } catch (const db::DbError& Error) {
        ShowMsg(Error.text());
    } catch (const std::runtime_error& Error) {
        ShowMsg(QString::fromUtf8(Error.what()));
    }
    Form->ShowModal();
    Form->frmDesign1->FreeAll();
}

// ---- commands ---------------------------------------------------------------------------

QString TFReportingToolMain::FocusedReportGuid()
{
    // An empty GUID stands both for no report and for a failed read, so callers need just one
    // test.
    try {
        return frmTree1->GetSelectedReportUUID(true);
    } catch (const std::exception&) {
        // Errors while reading the focused node end the command.
        return QString();
    }
}

// Shared by the button, a double click and Enter on the tree. The report runs on this window's own
// connections.
void TFReportingToolMain::RaporlaClick()
{
    const QString Guid = FocusedReportGuid();
    if (Guid.isEmpty()) return;
    ShowReportById(Guid, DB, DBList);
}

void TFReportingToolMain::RaporDuzenleClick()
{
    if (FocusedReportGuid().isEmpty()) return;
    TKrvReportDesigner* Definition = frmTree1->Designer();
    QTreeWidgetItem* Node = frmTree1->FocusedNode();
    DesignReport(Definition, FDatabaseName);
    // The tree may have changed while the designer was open. Node is only compared until it proves
    // to be the focused node still, and only then gets the new caption.
    if (Node && frmTree1->FocusedNode() == Node)
        Node->setText(TfrmTree::TTreeTITLE, Definition->ReportCaption());
}

// The REPORTID of the focused node's row; 0 while it has none.
int TFReportingToolMain::FocusedReportId() const
{
    const QTreeWidgetItem* Node = frmTree1->FocusedNode();
    // toInt gives 0 for an empty or non-numeric text, and max turns a negative number into 0: " 42
    // " gives 42, "-5" gives 0.
    const int ReportId = Node ? Node->text(TfrmTree::TTreeREPORTID).trimmed().toInt() : 0;
    return std::max(ReportId, 0);
}

// A node whose row is not stored yet has no rights to edit.
void TFReportingToolMain::UpdateRightsAction()
{
    // The null test lets the tree's signals arrive while there is no such action.
    if (AYetkilendirme) AYetkilendirme->setEnabled(FocusedReportId() > 0);
}

void TFReportingToolMain::YetkilendirmeClick()
{
    const int ReportId = FocusedReportId();
    if (ReportId <= 0) return;
    // The added 0 does not change the number: id 42 gives "REPORTID=042", which still reads as 42.
    OpenForm(QStringLiteral("TFReportUserRights"), 0, this, true,
             QStringLiteral("REPORTID=0") + QString::number(ReportId));
}

void TFReportingToolMain::DownloadClick()
{
    // Only the source side, the first connection, depends on the mode; DB and the module id are
    // the same in both calls.
    if (FDatabaseName == CentralDatabase)
        DownloadReportsFromServer(DBList, DB, FModuleId);
    else
        DownloadReportsFromServer(FSDM->dbKORVANA, DB, FModuleId);
}

void TFReportingToolMain::BakimYapClick()
{
    CreateToolTables();
}

void TFReportingToolMain::DefaultOutputClick(int Kind)
{
    // Without a loaded definition there is nothing to store the kind in, so the click is ignored.
    if (frmDesign1->Designer()) frmDesign1->SetDefaultReportType(ReportTypeFromCode(Kind));
}

void TFReportingToolMain::ShowDefaultOutput()
{
    // -1 stands for no definition and leaves the items unchecked. The items carry their kind as
    // data, the same code that DefaultOutputClick receives.
    const int Kind = frmDesign1->Designer() ? int(frmDesign1->GetDefatulReportType()) : -1;
    for (QAction* Item : DefaultOutputGroup->actions())
        Item->setChecked(Item->data().toInt() == Kind);
}

void TFReportingToolMain::ColCaptionChanged(const QString& Text)
{
    grid::GridTableView* View = frmDesign1->GridView();
    grid::GridColumn* Column = View ? View->focusedColumn() : nullptr;
    // GridView can be null and a view can have no focused column; in both cases the typed text
    // goes nowhere.
    if (!Column) return;
    Column->setCaption(Text);
    // A changed caption is a change of the definition, as entering the grid is.
    frmDesign1->cxGrid1Enter();
}

void TFReportingToolMain::TipAtaClick(const QString& EditorClass)
{
    grid::GridTableView* View = frmDesign1->GridView();
    if (!View || !View->focusedColumn()) return;
    // The property table's "Tip" row: the focused column is among the selected ones.
    frmDesign1->cxVerticalGrid1EditValueChanged(QStringLiteral("Tip"), EditorClass);
}

void TFReportingToolMain::BindFrameEvents()
{
    frmDesign1->OnReportSaved = [this](TKrvReportDesigner* ADesigner) {
        // A design window hides this tab and has no loaded tree, so its tree is not told of the
        // save.
        if (TabShown(TRibbonTab::rTabTree)) frmTree1->ReportSaved(ADesigner);
    };
    frmDesign1->OnFocusedColumnChanged = [this](grid::GridColumn* AColumn) {
        // Empties the box when no column is focused, so it does not go on showing the last
        // column's caption.
        edColCaption->setText(AColumn ? frmDesign1->AColCaption->text() : QString());
    };
    // Both events lead to the same tab change; only the flag tells an existing report from a new
    // one.
    frmTree1->OnStartDesign = [this](TKrvReportDesigner*) { StartDesign(false); };
    frmTree1->OnNewReport = [this](TKrvReportDesigner*) { StartDesign(true); };
    frmTree1->OnReportTypeClick = [](TKrvReportTypes) {};
}

void TFReportingToolMain::StartDesign(bool NewReport)
{
    // The two flags hold only during ActivateTab, so whatever depends on them has to read them
    // within that call. They are set before it and reset right after.
    FStartNewReport = NewReport;
    FStartDesign = true;
    ActivateTab(TRibbonTab::rTabDesign);
    FStartDesign = false;
    FStartNewReport = false;
}

// ---- focus ------------------------------------------------------------------------------

bool TFReportingToolMain::InRibbon(const QWidget* Widget) const
{
    // isAncestorOf is false for the widget itself, hence the separate comparison. A null widget,
    // meaning no focus, counts as outside.
    return Widget && (Widget == Ribbon || Ribbon->isAncestorOf(Widget));
}

bool TFReportingToolMain::InDesignGrid(const QWidget* Widget) const
{
    // Read anew on each call, since there may be no view; the focus then counts as outside the
    // grid.
    const QWidget* View = frmDesign1->GridView();
    return Widget && View && (Widget == View || View->isAncestorOf(Widget));
}

bool TFReportingToolMain::InTree(const QWidget* Widget) const
{
    const QWidget* Tree = frmTree1->TTree;
    return Widget && (Widget == Tree || Tree->isAncestorOf(Widget));
}

void TFReportingToolMain::FocusChanged(QWidget* Old, QWidget* Now)
{
    // The ribbon takes no focus from the frames (its boxes are typed in while a column is focused).
    if (InRibbon(Now)) return;
    // Only a real crossing counts: a move between two children of the grid has Old and Now both
    // inside and changes nothing. Now is null when the application loses the focus, which counts
    // as leaving.
    if (InDesignGrid(Old) && !InDesignGrid(Now)) {
        // The design tab comes forward before the grid's context is hidden, unless the user is on
        // a visible tree tab, which then stays.
        if (ActiveTab() != TRibbonTab::rTabTree || !TabShown(TRibbonTab::rTabTree))
            ActivateTab(TRibbonTab::rTabDesign);
        SetContextVisible(0, false);
    }
    if (InTree(Old) && !InTree(Now)) SetContextVisible(1, false);
    // Leaving is handled before entering: from grid to tree, context 0 is hidden first and then
    // context 1 shown.
    if (InDesignGrid(Now) && !InDesignGrid(Old)) SetContextVisible(0, true);
    if (InTree(Now) && !InTree(Old)) SetContextVisible(1, true);
}
