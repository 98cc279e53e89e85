// The ribbon of the reporting tool: a tab bar over one panel of tool groups per tab.
#include "platform/ui/GuardedHandler.h"
#include "reporting/tool/definition/Report.Designer.h"
#include "reporting/tool/ui/FrameDesign.h"
#include "reporting/tool/ui/FrameTree.h"
#include "reporting/tool/ui/ReportingToolMain.h"

#include "platform/ui/RibbonBar.h"

#include <QAction>
#include <QActionGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>

namespace {

// Builds the ribbon and keeps its tabs in step with the pages below it. CreateRibbon adds the tabs
// in enum order, makes the window's own actions and fills the groups with them and with the
// actions of the tree and design frames, so both frames must exist first. Later, visibility and
// context setters store their flag and let UpdateTabBar apply it. A tab change comes from a click
// through RibbonTabChanged or from code through ActivateTab. Both ask TabChangeAllowed, record
// FActiveTab and switch the page, while FChangingTab keeps the bar's own signals from re-entering
// that path.
struct TTabInfo
{
    const char* Name;
    const char* Caption;
};
// In the order of TRibbonTab.
constexpr TTabInfo TabInfo[] = {
    {"rTabTree", "Rapor"},    {"rTabDesign", "Tasarım"},          {"rTabGridTasarim", "Grid Tasarım"},
    {"rTabServis", "Servis"}, {"rTabTreeDesign", "Ağaç Tasarım"}, {"rTabTreeMain", "Tasarım"},
};

// "Varsayılan Rapor Çıktısı": entry n is TKrvReportTypes n.
const char* const DefaultOutputCaptions[] = {"Liste",           "Liste Önizleme",          "Özel",
                                             "Dinamik (Laser)", "Dinamik (Nokta Vuruşlu)", "Excel"};
// Paired by index with TipAtaEditorClasses: a new entry needs its class at the same position
// there, for example 2 is "Currency Edit" and TcxCurrencyEditProperties.
const char* const TipAtaCaptions[] = {"<Yok>", "CheckBox", "Currency Edit", "DateEdit", "LookupComboBox"};

QAction* MakeAction(QObject* Owner, const char* Name, const QString& Caption)
{
    // Owner becomes the Qt parent, so the action is deleted with it.
    auto* Action = new QAction(Caption, Owner);
    Action->setObjectName(QLatin1String(Name));
    return Action;
}

} // namespace

const QStringList& TFReportingToolMain::TipAtaEditorClasses()
{
    // Built once on the first call and shared after that, so the returned reference stays valid.
    static const QStringList Classes = {
        QString(), QStringLiteral("TcxCheckBoxProperties"), QStringLiteral("TcxCurrencyEditProperties"),
        QStringLiteral("TcxDateEditProperties"), QStringLiteral("TcxLookupComboBoxProperties")};
    return Classes;
}

QString TFReportingToolMain::TabCaption(TRibbonTab Tab)
{
    // The captions hold Turkish letters as UTF-8 bytes, so they need fromUtf8; a Latin-1
    // conversion would garble "Tasarım".
    return QString::fromUtf8(TabInfo[int(Tab)].Caption);
}

void TFReportingToolMain::CreateRibbon()
{
    Ribbon = new ui::RibbonBar(this);
    Ribbon->setObjectName(QStringLiteral("Ribbon"));
    // Adding in enum order makes a tab's index on the bar equal to its TRibbonTab value. The casts
    // between the two throughout this code depend on that.
    for (int N = 0; N < RibbonTabCount; ++N)
        Ribbon->addTab(TabCaption(TRibbonTab(N)), QLatin1String(TabInfo[N].Name));
    // The actions come before the tab builders below, which read their captions and put them on
    // buttons.
    ARaporla = MakeAction(this, "ARaporla", QStringLiteral("Raporla"));
    ARaporDuzenle = MakeAction(this, "ARaporDuzenle", QStringLiteral("Rapor Düzenle"));
    AYetkilendirme = MakeAction(this, "AYetkilendirme", QStringLiteral("Yetkilendirme"));
    ADownloadFromServer =
        MakeAction(this, "ADownloadFromServer", QStringLiteral("Meroz Sunucudan Raporları İndir"));
    ABakimYap = MakeAction(this, "ABakimYap", QStringLiteral("Bakım Yap"));
    connect(ARaporla, &QAction::triggered, this, ui::guarded(this, &TFReportingToolMain::RaporlaClick));
    connect(ARaporDuzenle, &QAction::triggered, this,
            ui::guarded(this, &TFReportingToolMain::RaporDuzenleClick));
    connect(AYetkilendirme, &QAction::triggered, this,
            ui::guarded(this, &TFReportingToolMain::YetkilendirmeClick));
    connect(ADownloadFromServer, &QAction::triggered, this,
            ui::guarded(this, &TFReportingToolMain::DownloadClick));
    connect(ABakimYap, &QAction::triggered, this, ui::guarded(this, &TFReportingToolMain::BakimYapClick));

    CreateTreeTabs();
    CreateDesignTabs();
    Ribbon->addButton(AddGroup(TRibbonTab::rTabServis, QStringLiteral("Servis")), ABakimYap->text(),
                      ABakimYap);
    // Connected only after the tabs exist, so index changes during building don't run the
    // tab-change rule.
    connect(Ribbon, &ui::RibbonBar::currentChanged, this,
            ui::guarded(this, &TFReportingToolMain::RibbonTabChanged));
    // Takes over the tab the bar has selected by itself, replacing the member's initial value, so
    // that a refused change later returns to a tab that was really current.
    FActiveTab = TRibbonTab(Ribbon->currentIndex());
    // Applies the stored flags to the new bar. FTabVisible starts all false, so a tab stays hidden
    // until something sets it visible.
    UpdateTabBar();
}

void TFReportingToolMain::CreateTreeTabs()
{
    TfrmTree* T = frmTree1;
    QGroupBox* Rapor = AddGroup(TRibbonTab::rTabTreeMain, QStringLiteral("Rapor"));
    Ribbon->addButton(Rapor, ARaporla->text(), ARaporla);
    Ribbon->addButton(Rapor, T->ATreeNewReport->text(), T->ATreeNewReport);
    Ribbon->addButton(Rapor, ARaporDuzenle->text(), ARaporDuzenle);
    // The delete action also sits in the tree design group under its own text. Here it gets a
    // caption that speaks of reports.
    Ribbon->addButton(Rapor, QStringLiteral("Rapor Sil"), T->ATreeDeleteNode);
    Ribbon->addButton(Rapor, T->ATreeCloneReport->text(), T->ATreeCloneReport);
    AddTreeDesignGroup(TRibbonTab::rTabTreeMain);
    Ribbon->addButton(AddGroup(TRibbonTab::rTabTreeMain, QStringLiteral("Meroz")),
                      ADownloadFromServer->text(), ADownloadFromServer);

    QGroupBox* Edit = AddGroup(TRibbonTab::rTabTree, QStringLiteral("Düzen"));
    Ribbon->addButton(Edit, T->ANewReport->text(), T->ANewReport);
    Ribbon->addButton(Edit, T->AEditReport->text(), T->AEditReport);
    QGroupBox* Run = AddGroup(TRibbonTab::rTabTree, QStringLiteral("Raporlama"));
    Ribbon->addButton(Run, T->APrepare->text(), T->APrepare);
    Ribbon->addButton(Run, T->APreview->text(), T->APreview);
    // The same action object as on the browsing tab, so both buttons lead to RaporlaClick through
    // one connection.
    Ribbon->addButton(Run, ARaporla->text(), ARaporla);
    AddTreeDesignGroup(TRibbonTab::rTabTreeDesign);
}

void TFReportingToolMain::AddTreeDesignGroup(TRibbonTab Tab)
{
    // Called for two tabs, which get separate groups and buttons over the same actions.
    // AYetkilendirme is the window's own action and must have been made by then.
    TfrmTree* T = frmTree1;
    QGroupBox* Group = AddGroup(Tab, QStringLiteral("Rapor Ağacı Tasarımı"));
    for (QAction* Action : {T->ATreeNewNode, T->ATreeNewSubNode, T->ATreeDeleteNode, T->ATreeExpand,
                            T->ATreeColapse, T->ATreeMoveUp, T->ATreeMoveDown, T->ATreeMoveLeft,
                            T->ATreeReorderAll, T->ATreeRename, AYetkilendirme})
        Ribbon->addButton(Group, Action->text(), Action);
}

void TFReportingToolMain::CreateDesignTabs()
{
    // The commands belong to the design frame; the ribbon only shows them, and their handlers are
    // not connected here.
    TfrmDesign* D = frmDesign1;
    QGroupBox* Design = AddGroup(TRibbonTab::rTabDesign, QStringLiteral("Tasarım"));
    for (QAction* Action :
         {D->ASaveReport, D->ACloneReport, D->AUpdateFromServer, D->AOpenRpr, D->AExecuteQuery})
        Ribbon->addButton(Design, Action->text(), Action);
    QGroupBox* Helpers = AddGroup(TRibbonTab::rTabDesign, QStringLiteral("Yardımcı"));
    for (QAction* Action : {D->ASqlWizard, D->ABestFitAllColumns})
        Ribbon->addButton(Helpers, Action->text(), Action);
    QGroupBox* Output = AddGroup(TRibbonTab::rTabDesign, QStringLiteral("  Raporlama  "));
    for (QAction* Action : {D->APageSetup, D->AShowGridPreview, D->AShowAsFR})
        Ribbon->addButton(Output, Action->text(), Action);
    mnuDefaultOutput = new QMenu(QStringLiteral("Varsayılan Rapor Çıktısı"), this);
    mnuDefaultOutput->setObjectName(QStringLiteral("mnuDefaultOutput"));
    DefaultOutputGroup = new QActionGroup(this);
    // Exclusive, so checking one output kind unchecks the previous one.
    DefaultOutputGroup->setExclusive(true);
    // The loop index is the output kind itself, so the order of the captions can't change without
    // changing what an entry selects. "Excel", the last of six, passes 5.
    for (int Kind = 0; Kind < int(std::size(DefaultOutputCaptions)); ++Kind) {
        QAction* Item = mnuDefaultOutput->addAction(QString::fromUtf8(DefaultOutputCaptions[Kind]));
        Item->setCheckable(true);
        Item->setData(Kind);
        DefaultOutputGroup->addAction(Item);
        // Kind is captured by value; a reference would dangle once the loop has ended.
        connect(Item, &QAction::triggered, this, ui::guarded([this, Kind] { DefaultOutputClick(Kind); }));
    }
    // The check mark is refreshed each time the menu opens, because the current definition may
    // have changed since the last time.
    connect(mnuDefaultOutput, &QMenu::aboutToShow, this,
            ui::guarded(this, &TFReportingToolMain::ShowDefaultOutput));
    Ribbon->addMenu(Output, mnuDefaultOutput);
    QGroupBox* Result = AddGroup(TRibbonTab::rTabDesign, QStringLiteral("Sonuç"));
    Ribbon->addButton(Result, D->AShowReport->text(), D->AShowReport);

    QGroupBox* Columns = AddGroup(TRibbonTab::rTabGridTasarim, QStringLiteral("Liste Tasarımı"));
    for (QAction* Action : {D->AShowAllColumns, D->AHideAllColumns, D->AResetColumns})
        Ribbon->addButton(Columns, Action->text(), Action);
    auto* CaptionLabel = new QLabel(QStringLiteral("Sütun Başlığı"), Columns);
    edColCaption = new QLineEdit(Columns);
    edColCaption->setObjectName(QStringLiteral("edColCaption"));
    edColCaption->setMinimumWidth(150);
    Ribbon->addWidget(Columns, CaptionLabel);
    Ribbon->addWidget(Columns, edColCaption);
    // textEdited fires for the user's typing but not for setText, so filling the box from code
    // doesn't write a caption back to a column.
    connect(edColCaption, &QLineEdit::textEdited, this,
            ui::guarded(this, &TFReportingToolMain::ColCaptionChanged));
    for (QAction* Action : {D->AFocusPreColumn, D->AFocusNextColumn, D->AMoveColumnLeft, D->AMoveColumnRight})
        Ribbon->addButton(Columns, Action->text(), Action);
    mnuTipAta = new QMenu(QStringLiteral("Tip Ata"), this);
    mnuTipAta->setObjectName(QStringLiteral("mnuTipAta"));
    for (int N = 0; N < int(std::size(TipAtaCaptions)); ++N) {
        // One index reads both lists, so they must be equally long. The class is copied into the
        // lambda below and stays valid after the loop.
        const QString EditorClass = TipAtaEditorClasses().at(N);
        connect(mnuTipAta->addAction(QString::fromUtf8(TipAtaCaptions[N])), &QAction::triggered, this,
                ui::guarded([this, EditorClass] { TipAtaClick(EditorClass); }));
    }
    // The button is kept in a local because the connection below uses it as its context object,
    // which ends that connection when the button is destroyed.
    QToolButton* TipAta = Ribbon->addMenu(Columns, mnuTipAta);
    TipAta->setObjectName(QStringLiteral("btnTipAta"));
    // The sub-menu's caption follows the focused column's editor ("Tip Ata" without one).
    connect(D->AColFilterCaption, &QAction::changed, TipAta,
            [TipAta, D] { TipAta->setText(D->AColFilterCaption->text()); });
}

QGroupBox* TFReportingToolMain::AddGroup(TRibbonTab Tab, const QString& Caption)
{
    // The tab's enum value serves as the index of its panel.
    return Ribbon->addGroup(int(Tab), Caption);
}

QWidget* TFReportingToolMain::TabGroups(TRibbonTab Tab) const
{
    return Ribbon->panel(int(Tab));
}

QToolButton* TFReportingToolMain::RibbonButton(TRibbonTab Tab, const QString& Caption) const
{
    // Captions repeat across tabs, for example "Raporla" on two of them, so the search is limited
    // to one tab.
    return Ribbon->button(int(Tab), Caption);
}

// ---- tabs and contexts ------------------------------------------------------------------

bool TFReportingToolMain::TabVisible(TRibbonTab Tab) const
{
    return FTabVisible[std::size_t(Tab)];
}

void TFReportingToolMain::SetTabVisible(TRibbonTab Tab, bool Visible)
{
    // Stores the wish even if the tab's context is hidden at the moment. The tab then appears as
    // soon as the context is shown.
    FTabVisible[std::size_t(Tab)] = Visible;
    UpdateTabBar();
}

bool TFReportingToolMain::TabShown(TRibbonTab Tab) const
{
    const int Context = TabContext(Tab);
    // NoContext is tested first because ContextVisible answers false for -1, which would hide
    // ordinary tabs. A visible tab in context 0 is shown only while context 0 is.
    return TabVisible(Tab) && (Context == NoContext || ContextVisible(Context));
}

void TFReportingToolMain::SetTabContext(TRibbonTab Tab, int Context)
{
    // Any tab may be moved to another context or, with NoContext, made an ordinary one. A context
    // outside 0 and 1 keeps it hidden, since ContextVisible is false for it.
    FTabContext[std::size_t(Tab)] = Context;
    UpdateTabBar();
}

bool TFReportingToolMain::ContextVisible(int Context) const
{
    // The range is checked before the array is read, so an unknown context counts as hidden.
    return Context >= 0 && Context < int(FContextVisible.size()) && FContextVisible[std::size_t(Context)];
}

void TFReportingToolMain::SetContextVisible(int Context, bool Visible)
{
    // Contexts other than 0 and 1 are ignored without a message.
    if (Context < 0 || Context >= int(FContextVisible.size())) return;
    FContextVisible[std::size_t(Context)] = Visible;
    UpdateTabBar();
}

void TFReportingToolMain::UpdateTabBar()
{
    // The old value is restored at the end instead of false, so a call made during another guarded
    // change doesn't lift that guard too early.
    const bool WasChanging = FChangingTab;
    FChangingTab = true;
    for (int N = 0; N < RibbonTabCount; ++N) {
        // Hiding the current tab can make the bar select another one. With the flag set that
        // signal is ignored, so neither FActiveTab nor the page changes here.
        Ribbon->setTabVisible(N, TabShown(TRibbonTab(N)));
        const int Context = TabContext(TRibbonTab(N));
        // Tabs that belong to a context carry a tooltip; for the others it is cleared, which
        // matters when SetTabContext takes a tab out of its context.
        Ribbon->setTabToolTip(N, Context == NoContext ? QString() : QStringLiteral("Tasarım Yardımcısı"));
    }
    FChangingTab = WasChanging;
}

bool TFReportingToolMain::TabChangeAllowed(TRibbonTab To) const
{
    // The tree's edit and new-report commands load the frame and then start designing.
    if (FStartDesign) return true;
    // While either frame is loading the user stays on the current tab. FStartDesign is tested
    // earlier and overrides this as well as the rule below.
    if (frmTree1->isLoading() || frmDesign1->isLoading()) return false;
    // From the shown rTabTree tab, rTabDesign can't be entered directly; any other target passes.
    // The way there is through the commands that set FStartDesign.
    return !(To == TRibbonTab::rTabDesign && FActiveTab == TRibbonTab::rTabTree &&
             TabShown(TRibbonTab::rTabTree));
}

void TFReportingToolMain::ActivateTab(TRibbonTab Tab)
{
    // A refusal is silent and changes nothing, so a caller that needs to know must compare
    // ActiveTab afterwards.
    if (!TabChangeAllowed(Tab)) return;
    FActiveTab = Tab;
    const bool WasChanging = FChangingTab;
    // The bar's signal is held back here because the active tab and the page are set by this
    // method itself.
    FChangingTab = true;
    Ribbon->setCurrentIndex(int(Tab));
    FChangingTab = WasChanging;
    ShowPageOf(Tab);
}

void TFReportingToolMain::RibbonTabChanged(int Index)
{
    // Changes made by code end here, as does index -1, which a tab bar reports when it has no
    // current tab.
    if (FChangingTab || Index < 0) return;
    const TRibbonTab Tab = TRibbonTab(Index);
    if (!TabChangeAllowed(Tab)) {
        // The bar has already moved when the signal arrives, so a refusal has to set it back to
        // FActiveTab. The flag can simply be cleared afterwards, since it was false on entry.
        FChangingTab = true;
        Ribbon->setCurrentIndex(int(FActiveTab));
        FChangingTab = false;
        return;
    }
    FActiveTab = Tab;
    ShowPageOf(Tab);
}

void TFReportingToolMain::ShowPageOf(TRibbonTab Tab)
{
    // PC starts as null and a tab may be activated before the pages exist.
    if (!PC) return;
    switch (Tab) {
    case TRibbonTab::rTabDesign:
    case TRibbonTab::rTabGridTasarim:
        // Page 1 holds the design frame and page 0 the tree. A tab without a case, such as
        // rTabServis, leaves the current page in place.
        PC->setCurrentIndex(1);
        break;
    case TRibbonTab::rTabTree:
    case TRibbonTab::rTabTreeDesign:
        PC->setCurrentIndex(0);
        break;
    default:
        break;
    }
}
