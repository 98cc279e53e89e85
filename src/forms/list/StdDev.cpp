// The standard list form: its components, actions and menus.
#include "forms/list/StdDev.h"

#include "core/data/DDSet.h"
#include "core/logs/TimingTrace.h"
#include "forms/list/WheelKeys_p.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/ui/ButtonEdit.h"
#include "platform/ui/GuardedHandler.h"
#include "platform/ui/WholeToolBars.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

constexpr int ListCommandTimeout = 300;

// Owner becomes the parent and frees the action. CreateActions relies on this parentage when it
// searches the form's direct children for shortcuts.
QAction* newAction(QObject* Owner, const char* Name, const char* Caption, const char* Category)
{
    auto* action = new QAction(QString::fromUtf8(Caption), Owner);
    action->setObjectName(QLatin1String(Name));
    action->setProperty("category", QString::fromUtf8(Category));
    return action;
}

// A bar button that runs Action and follows its enabled and visible state.
QAction* barItem(QToolBar* Bar, const char* Name, QAction* Action)
{
    // The text is taken once, here; afterwards the item follows only the enabled and visible
    // state.
    auto* item = new QAction(Action->text(), Bar);
    item->setObjectName(QLatin1String(Name));
    // Triggering Action rather than a handler means that whatever is connected to Action runs the
    // same way from the bar, a menu or a shortcut.
    QObject::connect(item, &QAction::triggered, Action, &QAction::trigger);
    // The item is the context object, so the connection ends with it and the lambda cannot reach a
    // deleted item.
    QObject::connect(Action, &QAction::changed, item, [item, Action] {
        item->setEnabled(Action->isEnabled());
        item->setVisible(Action->isVisible());
    });
    Bar->addAction(item);
    return item;
}

QWidget* newPage(QTabWidget* PC, const char* Name, const char* Caption)
{
    auto* page = new QWidget(PC);
    page->setObjectName(QLatin1String(Name));
    PC->addTab(page, QString::fromUtf8(Caption));
    return page;
}

} // namespace

// The order of these calls matters. CreateBars puts the tabs and status bar from CreateComponents
// into the layout and needs the actions for its buttons; CreateMenus adds to a bar made by
// CreateBars; ConnectHandlers needs the actions, the tabs and tDBG.
TFStdDev::TFStdDev(QWidget* Owner) : TFormML(Owner)
{
    setObjectName(QStringLiteral("FStdDev"));
    setWindowTitle(QStringLiteral("Standart Form"));
    resize(800, 550);
    CreateComponents();
    CreateActions();
    CreateBars();
    CreateMenus();
    ConnectHandlers();
    ConnectRecordActions();
    HideEmptyMenuBar();
    WheelKeys::Attach();
}

TFStdDev::~TFStdDev()
{
    // Balances the Attach() at the end of the constructor.
    WheelKeys::Detach();
    // The datasets go before their data sources, which then report the change:
    // what a subclass connected to them must not run on the half-destroyed window.
    dsDBG->disconnect(this);
    dsDBD->disconnect(this);
}

TDDSet* TFStdDev::ListDataSet()
{
    // A tGrid that is set takes precedence over the form's own tDBG. The pointer is only lent:
    // tDBG stays owned by the form.
    return tGrid ? tGrid : tDBG.get();
}

void TFStdDev::CreateComponents()
{
    // Only the menu bar joins the layout here. The tabs and the status bar are created now but
    // placed at the end of CreateBars, between and below the tool bars.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    StdMenu = new QMenuBar(this);
    StdMenu->setObjectName(QStringLiteral("StdMenu"));
    layout->setMenuBar(StdMenu);

    PC = new QTabWidget(this);
    PC->setObjectName(QStringLiteral("PC"));
    PC->setTabPosition(QTabWidget::South);
    // The order of these calls fixes the tab indexes: list 0, record 1, detail 2.
    TSG = newPage(PC, "TSG", "Liste");
    TSR = newPage(PC, "TSR", "Kayit");
    TSD = newPage(PC, "TSD", "Detay");
    Panel3 = new QWidget(TSR);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    LC = new QWidget(Panel3);
    LC->setObjectName(QStringLiteral("LC"));
    LC->hide();

    SBar = new QStatusBar(this);
    SBar->setObjectName(QStringLiteral("SBar"));
    for (int i = 0; i < 2; ++i) {
        auto* panel = new QLabel(SBar);
        panel->setMinimumWidth(500);
        SBar->addWidget(panel);
    }
    SBar->hide();

    tDBG = std::make_unique<TDDSet>(QStringLiteral("tDBG"));
    // The longer limit is set for the list's dataset only; TDBD is left as constructed.
    tDBG->setCommandTimeout(ListCommandTimeout);
    TDBD = std::make_unique<TDDSet>(QStringLiteral("TDBD"));
    // Runs last, when the tab pages and both datasets exist.
    CreateGrids();
}

void TFStdDev::CreateActions()
{
// Each entry of the included list expands to one assignment, so an entry for AEkle becomes AEkle =
// newAction(this, "AEkle", ...). The object name is therefore the same as the member name, and an
// entry needs a member of that name in the class.
#define STDDEV_ACTION(Name, Caption, Category) Name = newAction(this, #Name, Caption, Category);
#include "forms/list/StdDevActions.def"
    Kapat->setShortcut(QKeySequence(Qt::Key_Escape));
    AYetkiler->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Y));
    ATumunuSec->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    const struct
    {
        QAction* Action;
        Qt::Key Key;
    } languages[] = {
        {AEnglish, Qt::Key_E}, {ATurkish, Qt::Key_T}, {AGerman, Qt::Key_G}, {ARussian, Qt::Key_R}};
    for (const auto& language : languages) {
        language.Action->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | language.Key));
        language.Action->setVisible(false);
    }
    for (QAction* toggle : {AGruplama, AAltBilgi, AGrupAltBilgi, AGFilitre, AHizliMod})
        toggle->setCheckable(true);
    // Being a child of the form does not make a shortcut work; Qt needs the action added to a
    // widget. This pass must stay behind the setShortcut calls above. An action that is created or
    // given a shortcut later, such as those made in CreateMenus, is not covered and has to be
    // added separately.
    for (QAction* action : findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
        if (action->shortcut().isEmpty() == false) addAction(action);
}

void TFStdDev::CreateBars()
{
    // The cast is unchecked and relies on CreateComponents having given the form a QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    BMBarCaption = new QToolBar(this);
    BMBarCaption->setObjectName(QStringLiteral("BMBarCaption"));
    barItem(BMBarCaption, "bbShowSQL", AShowSQL);
    barItem(BMBarCaption, "bbFormYetki", AYetkiler2);
    barItem(BMBarCaption, "bbKayitGecmisi", AKayitGecmisi2);
    bbislem = new QMenu(QStringLiteral("İş&lemler"), this);
    bbislem->setObjectName(QStringLiteral("bbislem"));
    // The menu needs an action of its own on the bar; bbislemItem is kept so that the entry can be
    // shown or hidden apart from the menu. It starts hidden.
    bbislemItem = BMBarCaption->addAction(bbislem->title());
    bbislemItem->setObjectName(QStringLiteral("bbislemItem"));
    bbislemItem->setMenu(bbislem);
    bbislemItem->setVisible(false);
    // aboutToShow fires on each opening, before the menu appears, so bbislemPopup can still change
    // its entries.
    connect(bbislem, &QMenu::aboutToShow, this, ui::guarded([this] { bbislemPopup(); }));
    mnuFormCaption = BMBarCaption->addAction(QString());
    mnuFormCaption->setObjectName(QStringLiteral("mnuFormCaption"));

    BMBarSmlStd = new QToolBar(this);
    BMBarSmlStd->setObjectName(QStringLiteral("BMBarSmlStd"));
    // Pairs the object name of each bar button with the action it runs. The order of the table is
    // the order on the bar, and the list view buttons follow after it.
    const struct
    {
        const char* Name;
        QAction* Action;
    } standard[] = {{"mnuSInsert", AEkle},         {"mnuSEdit", AYenile},  {"btnKaydet", AKaydet},
                    {"btnVazgec", ADgeri},         {"mnuSDelete", ASil},   {"mnuSClone", ACogalt},
                    {"mnuSSelectRecord", ASec},    {"mnuSDetail", ADetay}, {"mnuSPrint", AYazdir},
                    {"mnuSListRecords", AListele}, {"mnuMenuItem3", Kapat}};
    for (const auto& item : standard)
        barItem(BMBarSmlStd, item.Name, item.Action);
    const struct
    {
        const char* Name;
        QAction* Action;
    } listView[] = {{"BBGruplama", AGruplama},
                    {"BBAltBilgi", AAltBilgi},
                    {"BBGrupAltBilgi", AGrupAltBilgi},
                    {"BBGFilitre", AGFilitre}};
    for (const auto& item : listView)
        barItem(BMBarSmlStd, item.Name, item.Action);

    PStdT = new QToolBar(this);
    PStdT->setObjectName(QStringLiteral("PStdT"));
    CreateDateBar();
    SDTP1 = new QDateEdit(PStdT);
    SDTP1->setObjectName(QStringLiteral("SDTP1"));
    SDTP1->setToolTip(QStringLiteral("Ilk Tarih"));
    SDTP1->setProperty("tag", 1);
    SDTP2 = new QDateEdit(PStdT);
    SDTP2->setObjectName(QStringLiteral("SDTP2"));
    SDTP2->setToolTip(QStringLiteral("Son Tarih"));
    for (QDateEdit* date : {SDTP1, SDTP2}) {
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        // Both ends of the date range start as today.
        date->setDate(QDate::currentDate());
        // addWidget returns the action that stands for the widget on the bar. Qt shows and hides a
        // tool bar widget through that action, so it gets a name to be found by: SDTP1Item and
        // SDTP2Item.
        PStdT->addWidget(date)->setObjectName(date->objectName() + QStringLiteral("Item"));
    }
    barItem(PStdT, "SpeedButton2", AFilitre);
    BESubeler = new ui::ButtonEdit(PStdT);
    BESubeler->setObjectName(QStringLiteral("BESubeler"));
    BESubeler->setPlaceholderText(QStringLiteral("Şubeler"));
    BESubeler->setAccessibleName(BESubeler->placeholderText());
    BESubeler->addButton(QStringLiteral("..."));
    // The wrapping action is made by hand and kept in a member, so the branch box can be shown or
    // hidden through it. setDefaultWidget passes ownership of BESubeler to the action.
    BESubelerItem = new QWidgetAction(PStdT);
    BESubelerItem->setObjectName(QStringLiteral("BESubelerItem"));
    BESubelerItem->setDefaultWidget(BESubeler);
    PStdT->addAction(BESubelerItem);
    PStdT->hide();

    BMBarDBNav = new QToolBar(this);
    BMBarDBNav->setObjectName(QStringLiteral("BMBarDBNav"));
    barItem(BMBarDBNav, "bbIlkKayit", AIlkKayit);
    barItem(BMBarDBNav, "bbOnceki", AOnceki);
    // A plain text entry between the previous and next buttons, with "0/0" as its starting text.
    mnuRecInfo = BMBarDBNav->addAction(QStringLiteral("0/0"));
    mnuRecInfo->setObjectName(QStringLiteral("mnuRecInfo"));
    barItem(BMBarDBNav, "bbSonraki", ASonraki);
    barItem(BMBarDBNav, "bbSonKayit", ASonKayit);

    // These calls set the order from top to bottom. Only PC has a stretch factor, so the tabs take
    // the spare height while PStdT and SBar, both hidden at first, take no room until shown.
    layout->addWidget(BMBarCaption);
    layout->addWidget(BMBarSmlStd);
    ui::wrapToolBar(BMBarCaption);
    ui::wrapToolBar(BMBarSmlStd);
    layout->addWidget(PStdT);
    layout->addWidget(PC, 1);
    layout->addWidget(BMBarDBNav);
    layout->addWidget(SBar);
}

void TFStdDev::CreateMenus()
{
    mnuSTools = new QMenu(QStringLiteral("&Araçlar"), this);
    mnuSTools->setObjectName(QStringLiteral("mnuSTools"));
    auto* formParameters = new QAction(QStringLiteral("Form Çalışma Parametreleri"), this);
    formParameters->setObjectName(QStringLiteral("btnFormCalismaParametreleri"));
    connect(formParameters, &QAction::triggered, this,
            ui::guarded([this] { btnFormCalismaParametreleriClick(); }));
    auto* formSize = new QAction(QStringLiteral("Form Boyutlarını Kaydet"), this);
    formSize->setObjectName(QStringLiteral("btnFormBoyutlariniKaydet"));
    connect(formSize, &QAction::triggered, this, ui::guarded([this] { btnFormBoyutlariniKaydetClick(); }));
    auto* fromFile = new QAction(QStringLiteral("Dosyadan Oku"), this);
    fromFile->setObjectName(QStringLiteral("BBDosyadanOku"));
    // One list feeds both the tools menu and pMnuAraclar. They hold the same action objects, so
    // enabling, hiding or checking one shows in both places.
    const QList<QAction*> tools = {AKayitGecmisi,    AYetkiler, formParameters, ARaporlama,     ATumunuSec,
                                   ATumBirak,        ACopyClip, AExceldenOku,   fromFile,       AFormTasAc,
                                   formSize,         AFormSil,  AFormTasKaydet, AOtoKolonGenis, AEkranaSig,
                                   AKolonTasSifirla, AZorunlu,  AOtoEdit};
    mnuSTools->addActions(tools);
    QMenu* language = mnuSTools->addMenu(QStringLiteral("Dili Değiştir"));
    language->setObjectName(QStringLiteral("mnuDiliDegistir"));
    language->addAction(ADilTablo);
    mnuSTools->addAction(QStringLiteral("Menu Olustur"))->setObjectName(QStringLiteral("MenuOlustur1"));
    // Adds the tools menu as a button at the end of the standard bar, which must therefore exist
    // already.
    BMBarSmlStd->addAction(mnuSTools->menuAction());

    pMnuAraclar = new QMenu(this);
    pMnuAraclar->setObjectName(QStringLiteral("pMnuAraclar"));
    pMnuAraclar->addActions(tools);

    PMnuListele = new QMenu(this);
    PMnuListele->setObjectName(QStringLiteral("PMnuListele"));
    PMnuListele->addActions({AExceleGonder, AHTMLGonder, AXMLGonder, ATextGonder, AElExcel});
    PMnuListele->addSeparator();
    PMnuListele->addAction(ARaporlama);
    AListele->setMenu(PMnuListele);
}

void TFStdDev::ConnectHandlers()
{
    // Connects an action to a member function without arguments. A call through a member pointer
    // respects virtual functions, so an override in a subclass is reached where the handler is
    // virtual.
    const auto on = [this](QAction* Action, void (TFStdDev::*Handler)()) {
        connect(Action, &QAction::triggered, this, ui::guarded([this, Handler] { (this->*Handler)(); }));
    };
    on(AKaydet, &TFStdDev::AKaydetExecute);
    on(ADetay, &TFStdDev::ADetayExecute);
    on(ADgeri, &TFStdDev::BtnVazgecClick);
    on(AIlkKayit, &TFStdDev::AIlkKayitExecute);
    on(AOnceki, &TFStdDev::AOncekiExecute);
    on(ASonraki, &TFStdDev::ASonrakiExecute);
    on(ASonKayit, &TFStdDev::ASonKayitExecute);
    on(AYetkiler, &TFStdDev::AYetkilerExecute);
    // Shares its handler with AYetkiler: one is in the tools menus, the other on the caption bar.
    on(AYetkiler2, &TFStdDev::AYetkilerExecute);
    on(AFormTasAc, &TFStdDev::AFormTasAcExecute);
    on(ADilTablo, &TFStdDev::ADilTabloExecute);
    on(AShowSQL, &TFStdDev::AShowSQLExecute);
    ConnectPrintActions();
    // Connected only now because adding the first tab already emits currentChanged; an earlier
    // connection would run PCChange on a half-built form.
    connect(PC, &QTabWidget::currentChanged, this, ui::guarded([this] { PCChange(); }));
    ConnectFilterHandlers();
    ConnectLayoutHandlers();
    // These are assignments, not signal connections: a later assignment to the same event replaces
    // the handler, and the form's own step is then lost unless the new one calls it. They are set
    // on tDBG itself, so a tGrid returned by ListDataSet() does not get them here.
    tDBG->events.onStateChange = [this](db::Dataset&) { dsDBGStateChange(); };
    tDBG->events.afterScroll = [this](db::Dataset&) { tDBGAfterScroll(); };
    tDBG->events.afterOpen = [](db::Dataset&) { SureLoglaStd(QStringLiteral("Grid After Open")); };
    tDBG->events.afterCancel = [this](db::Dataset&) { CancelBatch_DigerDetayTablolar(); };
}
