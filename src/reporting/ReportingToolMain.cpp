/*
 * Runs the reporting tool's window in two ways. ShowReports keeps a single browsing window,
 * remembered in FReportingToolMain and brought to the front on later calls, while DesignReport
 * creates a separate window for one design, shows it modally and destroys it afterwards. Both
 * store the connections and the database name on the new window before choosing its ribbon tabs.
 * The commands then work with those stored values.
 */
#include "reporting/ReportingToolMain.h"

#include "core/SDM.h"
#include "core/messages/MessageDialogs.h"
#include "core/windows/FormClasses.h"
#include "core/windows/FormRouter.h"
#include "forms/base/FormFactory.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "reporting/Report.Designer.h"
#include "reporting/ReportToolDM.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

// The browsing window compares its database name with this one to choose the title and, in
// DownloadClick, the connection.
const QString CentralDatabase = QStringLiteral("STD_REPORTS");
const QString WindowCaption = QStringLiteral("Raporlama Aracı");

// A QPointer turns null when its window is deleted, so a dead window is not mistaken for an open
// one.
QPointer<TFReportingToolMain> FReportingToolMain;

} // namespace

TFReportingToolMain::TFReportingToolMain(QWidget* Owner) : TFormML(Owner)
{
    setObjectName(QStringLiteral("FReportingToolMain"));
    setWindowTitle(WindowCaption);
    // Tabs start outside any context; then rTabGridTasarim is tied to context 0 and rTabTreeDesign
    // to context 1, the numbers SetContextVisible is called with.
    FTabContext.fill(NoContext);
    FTabContext[std::size_t(TRibbonTab::rTabGridTasarim)] = 0;
    FTabContext[std::size_t(TRibbonTab::rTabTreeDesign)] = 1;
    FTabVisible.fill(true);
    CreateComponents();
    // The signal covers the whole application, so the handler also sees focus moves in other
    // windows. The connection ends when this window is destroyed.
    connect(qApp, &QApplication::focusChanged, this, &TFReportingToolMain::FocusChanged);
}

TFReportingToolMain::~TFReportingToolMain()
{
    // Destroying a design window must not clear the pointer to the browsing one.
    if (FReportingToolMain == this) FReportingToolMain = nullptr;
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
    // CreateRibbon comes first because the two lines after it place Ribbon and RibbonPages in the
    // layout.
    CreateRibbon();
    Layout->addWidget(Ribbon);
    Layout->addWidget(RibbonPages);

    PC = new QStackedWidget(this);
    PC->setObjectName(QStringLiteral("PC"));
    tsTree = new QWidget(PC);
    tsTree->setObjectName(QStringLiteral("tsTree"));
    auto* TreeLayout = new QVBoxLayout(tsTree);
    // TODO: TfrmTree — the report tree frame frmTree1 goes here.
    btnRaporla = new QPushButton(QStringLiteral("Raporla"), tsTree);
    btnRaporla->setObjectName(QStringLiteral("btnRaporla"));
    TreeLayout->addStretch(1);
    TreeLayout->addWidget(btnRaporla);
    connect(btnRaporla, &QPushButton::clicked, this, &TFReportingToolMain::RaporlaClick);
    tsDesign = new QWidget(PC);
    tsDesign->setObjectName(QStringLiteral("tsDesign"));
    new QVBoxLayout(tsDesign);
    // TODO: TfrmDesign — the design frame frmDesign1 goes here.
    PC->addWidget(tsTree);
    PC->addWidget(tsDesign);
    Layout->addWidget(PC, 1);
}

void TFReportingToolMain::SetDatabaseName(const QString& Value)
{
    FDatabaseName = Value;
    // TODO: TfrmTree, TfrmDesign — both frames take the name.
}

// ---- window events ---------------------------------------------------------------------

void TFReportingToolMain::FormCreate()
{
    TFormML::FormCreate();
    fReportToolDM();
    ApplyBrowsingLevel();
    // These five tabs start hidden; DesignReport turns rTabDesign and rTabGridTasarim back on for
    // its own window.
    for (TRibbonTab Tab : {TRibbonTab::rTabTree, TRibbonTab::rTabDesign, TRibbonTab::rTabGridTasarim,
                           TRibbonTab::rTabServis, TRibbonTab::rTabTreeDesign})
        SetTabVisible(Tab, false);
}

void TFReportingToolMain::ApplyBrowsingLevel()
{
    // The main tree tab follows the right to design, so ShowReports checks that it is shown before
    // activating it.
    SetTabVisible(TRibbonTab::rTabTreeMain, ReportDesignAllowed());
}

void TFReportingToolMain::FormClose(TCloseAction& Action)
{
    // TODO: TfrmDesign — frmDesign1->FreeAll().
    if (FReportingToolMain == this) {
        // Cleared while closing, so a ShowReports call made before the window is actually freed
        // builds a new one and does not raise this one. A design window skips this branch:
        // DesignReport destroys it.
        FReportingToolMain = nullptr;
        // Nobody reaches a closed browsing window again: it is freed.
        Action = TCloseAction::caFree;
        return;
    }
    TFormML::FormClose(Action);
}

void TFReportingToolMain::FormDestroy()
{
    // TODO: TfrmTree, TfrmDesign — both frames free their objects.
    TFormML::FormDestroy();
}

void TFReportingToolMain::FormKeyDown(QKeyEvent* Event, int& Key)
{
    // Masks out other modifier flags, such as the keypad's, so that the exact comparison with
    // Ctrl+Alt below holds.
    const Qt::KeyboardModifiers Modifiers =
        Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    if (Key == Qt::Key_S && Modifiers == (Qt::ControlModifier | Qt::AltModifier)) {
        Key = 0;
        // Closing the browsing window goes through FormClose, which clears FReportingToolMain
        // before the tool is opened again. The base handler is skipped because this window may by
        // then be due for freeing.
        close();
        ShowReportingTool();
        return;
    }
    TFormML::FormKeyDown(Event, Key);
}

// ---- entry -------------------------------------------------------------------------

void TFReportingToolMain::ShowReports(db::Connection* Cnn, int AModuleId, const QString& ADatabaseName,
                                      db::Connection* AListCnn, const QString& AUserG)
{
    // With a window already open the arguments have no effect: it keeps its own connection, module
    // and user group and only comes to the front.
    if (FReportingToolMain) {
        FReportingToolMain->show();
        FReportingToolMain->raise();
        FReportingToolMain->activateWindow();
        return;
    }
    TFReportingToolMain* Form = CreateForm<TFReportingToolMain>(nullptr);
    FReportingToolMain = Form;
    // DB has to be set before LoadTree, whose error handlers dereference it.
    Form->DB = Cnn;
    Form->FUserG = AUserG;
    // Without a separate list connection, the main one serves for both.
    Form->DBList = AListCnn ? AListCnn : Cnn;
    Form->FModuleId = AModuleId;
    Form->SetDatabaseName(ADatabaseName);
    if (ADatabaseName == CentralDatabase)
        Form->setWindowTitle(WindowCaption + QStringLiteral(" (Server Mod)"));
    Form->LoadTree(AModuleId);
    Form->BindFrameEvents();
    Form->SetTabContext(TRibbonTab::rTabGridTasarim, 0);
    Form->SetTabContext(TRibbonTab::rTabTreeDesign, 1);
    Form->PC->setCurrentWidget(Form->tsTree);
    // A user without the design right has this tab hidden, and then no tab is activated here.
    if (Form->TabShown(TRibbonTab::rTabTreeMain)) Form->ActivateTab(TRibbonTab::rTabTreeMain);
    Form->show();
}

void TFReportingToolMain::LoadTree(int AModuleId)
{
    Q_UNUSED(AModuleId);
    try {
        // TODO: TfrmTree — frmTree1->PrepareReports(DB, frmDesign1, AModuleId, FDatabaseName, DBList,
        // FUserG).
    } catch (const db::DbError& Error) {
        ShowMsg(Error.text());
        TKrvReportDesigner::DBBakim(*DB);
    } catch (const std::runtime_error& Error) {
        ShowMsg(QString::fromUtf8(Error.what()));
        TKrvReportDesigner::DBBakim(*DB);
    }
}

void TFReportingToolMain::DesignReport(TKrvReportDesigner* dsg, const QString& ADatabaseName)
{
    // The right is checked before a window is created, so a refusal leaves nothing to clean up.
    if (!ReportDesignAllowed()) {
        ShowMsg(QStringLiteral("Rapor tasarlama yetkiniz yok."));
        return;
    }
    TFReportingToolMain* Form = CreateForm<TFReportingToolMain>(nullptr);
    // Destroys the form on every way out of the function, including an exception from the setup
    // calls.
    struct TFree
    {
        TFReportingToolMain* Form;
        ~TFree() { DestroyForm(Form); }
    } Free{Form};
    Form->DB = dsg->Cnn();
    Form->DBList = dsg->CnnList() ? dsg->CnnList() : dsg->Cnn();
    Form->SetDatabaseName(ADatabaseName);
    // This window serves a single design, so the tree tabs are switched off and the design tabs
    // on.
    Form->SetTabVisible(TRibbonTab::rTabTreeMain, false);
    Form->SetTabVisible(TRibbonTab::rTabTree, false);
    Form->BindFrameEvents();
    Form->SetTabVisible(TRibbonTab::rTabDesign, true);
    Form->SetTabVisible(TRibbonTab::rTabGridTasarim, true);
    Form->SetTabContext(TRibbonTab::rTabGridTasarim, 0);
    // Context 0 is the one rTabGridTasarim was just tied to, so the assignment comes first.
    Form->SetContextVisible(0, true);
    Form->SetTabContext(TRibbonTab::rTabTreeDesign, 1);
    Form->ActivateTab(TRibbonTab::rTabDesign);
    try {
        // TODO: TfrmDesign — Form->frmDesign1->Load(dsg).
    } catch (const std::exception& Error) {
        ShowMsg(QString::fromUtf8(Error.what()));
    }
    // Blocks until the user closes the window; only then does the guard destroy it.
    // FReportingToolMain is not touched, so a browsing window can stay open meanwhile.
    Form->ShowModal();
}

// ---- commands ---------------------------------------------------------------------------

void TFReportingToolMain::RaporlaClick()
{
    QString Guid;
    // TODO: TfrmTree — Guid := frmTree1->GetSelectedReportUUID(true); errors ignored.
    if (Guid.isEmpty()) return;
    ShowReportById(Guid, DB, DBList);
}

void TFReportingToolMain::RaporDuzenleClick()
{
    // TODO: TfrmTree — the focused report's definition, DesignReport, then the node's title.
}

void TFReportingToolMain::YetkilendirmeClick()
{
    QString ReportId;
    // TODO: TfrmTree — the REPORTID of the focused report.
    OpenForm(QStringLiteral("TFReportUserRights"), 0, this, true, QStringLiteral("REPORTID=0") + ReportId);
}

void TFReportingToolMain::DownloadClick()
{
    // Only the first connection differs: DBList when the central database is being browsed,
    // otherwise the one held by FSDM. DB and the module are the same in both cases.
    if (FDatabaseName == CentralDatabase)
        DownloadReportsFromServer(DBList, DB, FModuleId);
    else
        DownloadReportsFromServer(FSDM->dbKORVANA, DB, FModuleId);
}

void TFReportingToolMain::BakimYapClick()
{
    // The same call LoadTree makes after an error, here on the user's request.
    TKrvReportDesigner::DBBakim(*DB);
}

void TFReportingToolMain::DefaultOutputClick(int Kind)
{
    Q_UNUSED(Kind);
    // TODO: TfrmDesign — frmDesign1->SetDefaultReportType(ReportTypeFromCode(Kind)).
}

void TFReportingToolMain::ShowDefaultOutput()
{
    // TODO: TfrmDesign — the check list shows frmDesign1->GetDefatulReportType().
}

void TFReportingToolMain::ColCaptionChanged(const QString& Text)
{
    Q_UNUSED(Text);
    // TODO: TfrmDesign — the design grid's focused column takes the caption.
}

void TFReportingToolMain::TipAtaClick(const QString& EditorClass)
{
    Q_UNUSED(EditorClass);
    // TODO: TfrmDesign — the design grid's focused column takes the editor class.
}

void TFReportingToolMain::BindFrameEvents()
{
    // TODO: TfrmTree, TfrmDesign — start design, new report, report saved, focused column changed.
}

// ---- focus ------------------------------------------------------------------------------

bool TFReportingToolMain::InRibbon(const QWidget* Widget) const
{
    // isAncestorOf does not count a widget as its own ancestor, so Ribbon is compared separately.
    // A null Widget, as when focus leaves the application, gives false.
    return Widget && (Ribbon->isAncestorOf(Widget) || RibbonPages->isAncestorOf(Widget) || Widget == Ribbon);
}

bool TFReportingToolMain::InDesignGrid(const QWidget* Widget) const
{
    Q_UNUSED(Widget);
    // TODO: TfrmDesign — the design grid's view.
    return false;
}

bool TFReportingToolMain::InTree(const QWidget* Widget) const
{
    Q_UNUSED(Widget);
    // TODO: TfrmTree — the visible tree.
    return false;
}

void TFReportingToolMain::FocusChanged(QWidget* Old, QWidget* Now)
{
    // The ribbon takes no focus from the frames (its boxes are typed in while a column is focused).
    if (InRibbon(Now)) return;
    // Each test sets Old against Now, so a context changes when focus crosses an area's edge and
    // not when it moves within one.
    if (InDesignGrid(Old) && !InDesignGrid(Now)) {
        // If rTabTree is both active and shown it stays in front; otherwise the design tab takes
        // over before context 0 is hidden.
        if (ActiveTab() != TRibbonTab::rTabTree || !TabShown(TRibbonTab::rTabTree))
            ActivateTab(TRibbonTab::rTabDesign);
        SetContextVisible(0, false);
    }
    if (InTree(Old) && !InTree(Now)) SetContextVisible(1, false);
    if (InDesignGrid(Now) && !InDesignGrid(Old)) SetContextVisible(0, true);
    if (InTree(Now) && !InTree(Old)) SetContextVisible(1, true);
}
