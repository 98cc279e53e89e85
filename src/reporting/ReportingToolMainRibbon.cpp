// The ribbon of the reporting tool: a tab bar over one panel of tool groups per tab.
#include "reporting/Report.Designer.h"
#include "reporting/ReportingToolMain.h"

#include <QAction>
#include <QActionGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>

namespace {

// Pairs the object name and the caption of one ribbon tab. Entries are reached with the tab's enum
// value as index, so a new tab needs its entry at the same place here and in TRibbonTab.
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
// Entry n belongs to entry n of TipAtaEditorClasses. CreateDesignTabs walks both lists with one
// index, so they must keep the same length and order.
const char* const TipAtaCaptions[] = {"<Yok>", "CheckBox", "Currency Edit", "DateEdit", "LookupComboBox"};

QAction* MakeAction(QObject* Owner, const char* Name, const QString& Caption)
{
    auto* Action = new QAction(Caption, Owner);
    Action->setObjectName(QLatin1String(Name));
    return Action;
}

} // namespace

const QStringList& TFReportingToolMain::TipAtaEditorClasses()
{
    static const QStringList Classes = {
        QString(), QStringLiteral("TcxCheckBoxProperties"), QStringLiteral("TcxCurrencyEditProperties"),
        QStringLiteral("TcxDateEditProperties"), QStringLiteral("TcxLookupComboBoxProperties")};
    return Classes;
}

QString TFReportingToolMain::TabCaption(TRibbonTab Tab)
{
    return QString::fromUtf8(TabInfo[int(Tab)].Caption);
}

// Builds the bar and an empty panel per tab first, then the actions, then the groups and buttons,
// because AddGroup looks panels up in FTabGroups and the buttons copy their text from the actions.
// Only then is the change signal connected, and UpdateTabBar applies the visibility flags.
void TFReportingToolMain::CreateRibbon()
{
    Ribbon = new QTabBar(this);
    Ribbon->setObjectName(QStringLiteral("Ribbon"));
    Ribbon->setExpanding(false);
    Ribbon->setDrawBase(true);
    RibbonPages = new QStackedWidget(this);
    RibbonPages->setObjectName(QStringLiteral("RibbonPages"));
    RibbonPages->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // Tab N of the bar, page N of RibbonPages, TabInfo[N] and FTabGroups[N] stand for the same
    // TRibbonTab value; the tab handlers pass one index to both widgets and rely on it.
    for (int N = 0; N < RibbonTabCount; ++N) {
        const TRibbonTab Tab = TRibbonTab(N);
        Ribbon->addTab(TabCaption(Tab));
        auto* Groups = new QWidget(RibbonPages);
        Groups->setObjectName(QLatin1String(TabInfo[N].Name));
        auto* Layout = new QHBoxLayout(Groups);
        Layout->setContentsMargins(4, 2, 4, 2);
        // The stretch stays the last layout item and pushes the groups to the left; AddGroup
        // inserts in front of it.
        Layout->addStretch(1);
        RibbonPages->addWidget(Groups);
        FTabGroups[std::size_t(N)] = Groups;
    }
    ARaporla = MakeAction(this, "ARaporla", QStringLiteral("Raporla"));
    ARaporDuzenle = MakeAction(this, "ARaporDuzenle", QStringLiteral("Rapor Düzenle"));
    AYetkilendirme = MakeAction(this, "AYetkilendirme", QStringLiteral("Yetkilendirme"));
    ADownloadFromServer =
        MakeAction(this, "ADownloadFromServer", QStringLiteral("Meroz Sunucudan Raporları İndir"));
    ABakimYap = MakeAction(this, "ABakimYap", QStringLiteral("Bakım Yap"));
    connect(ARaporla, &QAction::triggered, this, &TFReportingToolMain::RaporlaClick);
    connect(ARaporDuzenle, &QAction::triggered, this, &TFReportingToolMain::RaporDuzenleClick);
    connect(AYetkilendirme, &QAction::triggered, this, &TFReportingToolMain::YetkilendirmeClick);
    connect(ADownloadFromServer, &QAction::triggered, this, &TFReportingToolMain::DownloadClick);
    connect(ABakimYap, &QAction::triggered, this, &TFReportingToolMain::BakimYapClick);

    CreateTreeTabs();
    CreateDesignTabs();
    AddButton(AddGroup(TRibbonTab::rTabServis, QStringLiteral("Servis")), ABakimYap->text(), ABakimYap);
    // Connected only now because QTabBar makes the first added tab current and reports it;
    // earlier, that would have run RibbonTabChanged on a half-built ribbon.
    connect(Ribbon, &QTabBar::currentChanged, this, &TFReportingToolMain::RibbonTabChanged);
    FActiveTab = TRibbonTab(Ribbon->currentIndex());
    UpdateTabBar();
}

// Places the report actions on the tree tabs. ARaporla gets a button on both rTabTreeMain and
// rTabTree; the two follow the same action, so disabling it once greys both.
void TFReportingToolMain::CreateTreeTabs()
{
    QGroupBox* Rapor = AddGroup(TRibbonTab::rTabTreeMain, QStringLiteral("Rapor"));
    AddButton(Rapor, ARaporla->text(), ARaporla);
    // TODO: TfrmTree — "Rapor Ekle", "Rapor Sil", "Çoğalt" and the group "Rapor Ağacı Tasarımı".
    AddButton(Rapor, ARaporDuzenle->text(), ARaporDuzenle);
    QGroupBox* TreeDesign = AddGroup(TRibbonTab::rTabTreeMain, QStringLiteral("Rapor Ağacı Tasarımı"));
    AddButton(TreeDesign, AYetkilendirme->text(), AYetkilendirme);
    AddButton(AddGroup(TRibbonTab::rTabTreeMain, QStringLiteral("Meroz")), ADownloadFromServer->text(),
              ADownloadFromServer);
    AddGroup(TRibbonTab::rTabTree, QStringLiteral("Düzen"));
    QGroupBox* Run = AddGroup(TRibbonTab::rTabTree, QStringLiteral("Raporlama"));
    AddButton(Run, ARaporla->text(), ARaporla);
    AddGroup(TRibbonTab::rTabTreeDesign, QStringLiteral("Rapor Ağacı Tasarımı"));
}

void TFReportingToolMain::CreateDesignTabs()
{
    QGroupBox* Output = AddGroup(TRibbonTab::rTabDesign, QStringLiteral("  Raporlama  "));
    mnuDefaultOutput = new QMenu(QStringLiteral("Varsayılan Rapor Çıktısı"), this);
    mnuDefaultOutput->setObjectName(QStringLiteral("mnuDefaultOutput"));
    DefaultOutputGroup = new QActionGroup(this);
    DefaultOutputGroup->setExclusive(true);
    for (int Kind = 0; Kind < int(std::size(DefaultOutputCaptions)); ++Kind) {
        QAction* Item = mnuDefaultOutput->addAction(QString::fromUtf8(DefaultOutputCaptions[Kind]));
        Item->setCheckable(true);
        Item->setData(Kind);
        DefaultOutputGroup->addAction(Item);
        // Kind is captured by value, since the loop variable is gone by the time an item is
        // clicked. Choosing "Özel", for instance, calls DefaultOutputClick(2).
        connect(Item, &QAction::triggered, this, [this, Kind] { DefaultOutputClick(Kind); });
    }
    connect(mnuDefaultOutput, &QMenu::aboutToShow, this, &TFReportingToolMain::ShowDefaultOutput);
    QToolButton* OutputButton = AddButton(Output, mnuDefaultOutput->title(), nullptr);
    OutputButton->setMenu(mnuDefaultOutput);
    OutputButton->setPopupMode(QToolButton::InstantPopup);

    QGroupBox* Columns = AddGroup(TRibbonTab::rTabGridTasarim, QStringLiteral("Liste Tasarımı"));
    auto* CaptionLabel = new QLabel(QStringLiteral("Sütun Başlığı"), Columns);
    edColCaption = new QLineEdit(Columns);
    edColCaption->setObjectName(QStringLiteral("edColCaption"));
    edColCaption->setMinimumWidth(150);
    Columns->layout()->addWidget(CaptionLabel);
    Columns->layout()->addWidget(edColCaption);
    // textEdited fires for typing but not for setText, so filling the field from code does not
    // reach ColCaptionChanged.
    connect(edColCaption, &QLineEdit::textEdited, this, &TFReportingToolMain::ColCaptionChanged);
    mnuTipAta = new QMenu(QStringLiteral("Tip Ata"), this);
    mnuTipAta->setObjectName(QStringLiteral("mnuTipAta"));
    for (int N = 0; N < int(std::size(TipAtaCaptions)); ++N) {
        const QString EditorClass = TipAtaEditorClasses().at(N);
        connect(mnuTipAta->addAction(QString::fromUtf8(TipAtaCaptions[N])), &QAction::triggered, this,
                [this, EditorClass] { TipAtaClick(EditorClass); });
    }
    QToolButton* TipAta = AddButton(Columns, mnuTipAta->title(), nullptr);
    TipAta->setObjectName(QStringLiteral("btnTipAta"));
    TipAta->setMenu(mnuTipAta);
    TipAta->setPopupMode(QToolButton::InstantPopup);
    // TODO: TfrmDesign — the design frame's actions on "Tasarım", "Yardımcı", "  Raporlama  ",
    // "Sonuç" and "Liste Tasarımı".
}

// Adds a captioned group to a tab's panel and gives it the horizontal layout that AddButton and
// CreateDesignTabs put widgets into. The panel must already be in FTabGroups with its QHBoxLayout,
// as the cast is unchecked.
QGroupBox* TFReportingToolMain::AddGroup(TRibbonTab Tab, const QString& Caption)
{
    QWidget* Groups = FTabGroups[std::size_t(Tab)];
    auto* Group = new QGroupBox(Caption, Groups);
    auto* Layout = new QHBoxLayout(Group);
    Layout->setContentsMargins(4, 2, 4, 2);
    auto* TabLayout = static_cast<QHBoxLayout*>(Groups->layout());
    // Index count() - 1 is the place of the trailing stretch: the first group goes in at 0, the
    // second at 1, so groups keep the order of the calls.
    TabLayout->insertWidget(TabLayout->count() - 1, Group);
    return Group;
}

QToolButton* TFReportingToolMain::AddButton(QGroupBox* Group, const QString& Caption, QAction* Action)
{
    auto* Button = new QToolButton(Group);
    Button->setText(Caption);
    Button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Button->setFocusPolicy(Qt::NoFocus);
    if (Action) {
        // The button keeps its own caption and follows the action's enabling.
        Button->setEnabled(Action->isEnabled());
        connect(Button, &QToolButton::clicked, Action, &QAction::trigger);
        // Button is the context object, so the connection ends with it and the lambda cannot run
        // on a deleted button.
        connect(Action, &QAction::changed, Button,
                [Button, Action] { Button->setEnabled(Action->isEnabled()); });
    }
    Group->layout()->addWidget(Button);
    return Button;
}

QWidget* TFReportingToolMain::TabGroups(TRibbonTab Tab) const
{
    return FTabGroups[std::size_t(Tab)];
}

QToolButton* TFReportingToolMain::RibbonButton(TRibbonTab Tab, const QString& Caption) const
{
    for (QToolButton* Button : TabGroups(Tab)->findChildren<QToolButton*>())
        if (Button->text() == Caption) return Button;
    return nullptr;
}

// ---- tabs and contexts ------------------------------------------------------------------

bool TFReportingToolMain::TabVisible(TRibbonTab Tab) const
{
    return FTabVisible[std::size_t(Tab)];
}

void TFReportingToolMain::SetTabVisible(TRibbonTab Tab, bool Visible)
{
    FTabVisible[std::size_t(Tab)] = Visible;
    UpdateTabBar();
}

// A tab appears only when its own flag is set and, if it is bound to a context, that context is
// visible as well.
bool TFReportingToolMain::TabShown(TRibbonTab Tab) const
{
    const int Context = TabContext(Tab);
    return TabVisible(Tab) && (Context == NoContext || ContextVisible(Context));
}

void TFReportingToolMain::SetTabContext(TRibbonTab Tab, int Context)
{
    FTabContext[std::size_t(Tab)] = Context;
    UpdateTabBar();
}

// An index outside the array counts as not visible, so a tab bound to such a context stays hidden.
bool TFReportingToolMain::ContextVisible(int Context) const
{
    return Context >= 0 && Context < int(FContextVisible.size()) && FContextVisible[std::size_t(Context)];
}

void TFReportingToolMain::SetContextVisible(int Context, bool Visible)
{
    if (Context < 0 || Context >= int(FContextVisible.size())) return;
    FContextVisible[std::size_t(Context)] = Visible;
    UpdateTabBar();
}

// Recomputes each tab from the flags, and hides bar and panels together when no tab is left to
// show. FActiveTab and the current page are left as they are.
void TFReportingToolMain::UpdateTabBar()
{
    bool AnyShown = false;
    // Hiding the current tab can make QTabBar pick another and emit currentChanged; the flag makes
    // RibbonTabChanged ignore that. The old value is put back instead of false, so an outer guard
    // stays in force.
    const bool WasChanging = FChangingTab;
    FChangingTab = true;
    for (int N = 0; N < RibbonTabCount; ++N) {
        const bool Shown = TabShown(TRibbonTab(N));
        Ribbon->setTabVisible(N, Shown);
        const int Context = TabContext(TRibbonTab(N));
        Ribbon->setTabToolTip(N, Context == NoContext ? QString() : QStringLiteral("Tasarım Yardımcısı"));
        AnyShown = AnyShown || Shown;
    }
    FChangingTab = WasChanging;
    Ribbon->setVisible(AnyShown);
    RibbonPages->setVisible(AnyShown);
}

// Blocks one move only: from rTabTree to rTabDesign while rTabTree is shown, unless
// FStartNewReport is set. ActivateTab and RibbonTabChanged both ask here before they touch
// FActiveTab.
bool TFReportingToolMain::TabChangeAllowed(TRibbonTab To) const
{
    // TODO: TfrmTree, TfrmDesign — never while a frame is loading.
    if (To == TRibbonTab::rTabDesign && FActiveTab == TRibbonTab::rTabTree && TabShown(TRibbonTab::rTabTree))
        return FStartNewReport;
    return true;
}

void TFReportingToolMain::ActivateTab(TRibbonTab Tab)
{
    if (!TabChangeAllowed(Tab)) return;
    FActiveTab = Tab;
    const bool WasChanging = FChangingTab;
    FChangingTab = true;
    // A hidden tab is not selected in the bar, yet its panel and page are still brought up below.
    if (TabShown(Tab)) Ribbon->setCurrentIndex(int(Tab));
    FChangingTab = WasChanging;
    RibbonPages->setCurrentIndex(int(Tab));
    ShowPageOf(Tab);
}

void TFReportingToolMain::RibbonTabChanged(int Index)
{
    // Skips changes made by this class itself and the index -1 that QTabBar reports when no tab is
    // current.
    if (FChangingTab || Index < 0) return;
    const TRibbonTab Tab = TRibbonTab(Index);
    if (!TabChangeAllowed(Tab)) {
        // The bar has already moved by now, so a refusal must move it back. FActiveTab still holds
        // the old tab, and the flag keeps this second change from re-entering the handler.
        FChangingTab = true;
        Ribbon->setCurrentIndex(int(FActiveTab));
        FChangingTab = false;
        return;
    }
    FActiveTab = Tab;
    RibbonPages->setCurrentIndex(Index);
    ShowPageOf(Tab);
}

// Chooses page 1 of PC for the design tabs and page 0 for rTabTree and rTabTreeDesign; rTabServis
// and rTabTreeMain keep the page that is open. Without PC nothing happens.
void TFReportingToolMain::ShowPageOf(TRibbonTab Tab)
{
    if (!PC) return;
    switch (Tab) {
    case TRibbonTab::rTabDesign:
    case TRibbonTab::rTabGridTasarim:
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
