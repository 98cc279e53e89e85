// The older list form: its components, buttons, pop-up menu and handlers.
#include "forms/ado/StdADO.h"

#include "core/data/DDSet.h"
#include "forms/list/ListFormViews.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/ui/GuardedHandler.h"
#include "platform/ui/MenuBarFollower.h"

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

constexpr int ToolbarHeight = 34;
constexpr int FilterRowHeight = 30;

// Tabs appear in the order of the calls, and the page becomes a child of the tab widget, which
// owns it.
QWidget* newPage(QTabWidget* PC, const char* Name, const char* Caption)
{
    auto* page = new QWidget(PC);
    page->setObjectName(QLatin1String(Name));
    PC->addTab(page, QString::fromUtf8(Caption));
    return page;
}

QWidget* newBar(QWidget* Parent, const char* Name, int Height)
{
    auto* bar = new QWidget(Parent);
    bar->setObjectName(QLatin1String(Name));
    bar->setFixedHeight(Height);
    return bar;
}

// A clickable picture of the caption bar: the mouse's, no tab stop (its
// actions are in the pop-up menu).
QToolButton* newImage(QWidget* Parent, const char* Name, const char* Hint)
{
    auto* button = new QToolButton(Parent);
    button->setObjectName(QLatin1String(Name));
    // The hints contain Turkish letters in UTF-8, so they need fromUtf8(); the object names are
    // plain ASCII, for which Latin-1 is enough.
    button->setToolTip(QString::fromUtf8(Hint));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Gives the three grids the same bare start, with no group box, footer, filter row or automatic
// widths. What differs, such as multiple selection or row colours, is set by the page that creates
// the grid.
grid::GridTableView* newView(QWidget* Parent, const char* Name)
{
    auto* view = new grid::GridTableView(Parent);
    view->setObjectName(QLatin1String(Name));
    view->setGroupByBoxVisible(false);
    view->setFooterVisible(false);
    view->setFilterRowVisible(false);
    view->setColumnAutoWidth(false);
    return view;
}

} // namespace

// The order of the four steps matters: the buttons need their bars, the menu needs the grids, and
// the connections need all of them. The resize() before them is harmless to resizeEvent(), because
// Qt holds the resize event of a hidden window back until it is shown.
TFStdAdo::TFStdAdo(QWidget* Owner) : TFormML(Owner)
{
    setObjectName(QStringLiteral("FStdAdo"));
    setWindowTitle(QStringLiteral("Standart Form"));
    resize(800, 550);
    CreateComponents();
    CreateButtons();
    CreateMenu();
    ConnectHandlers();
}

// tDBG is a member and is destroyed as soon as this body ends, while dsDBG is a Qt child and lives
// until the base destructor deletes the children. Connections from dsDBG to this window are
// therefore cut here, while both still exist.
TFStdAdo::~TFStdAdo()
{
    // The list dataset goes before its data source, which then reports the
    // change: what a subclass connected to it must not run on the half-destroyed window.
    dsDBG->disconnect(this);
}

void TFStdAdo::CreateComponents()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    StdMenu = new QMenuBar(this);
    StdMenu->setObjectName(QStringLiteral("StdMenu"));
    layout->setMenuBar(StdMenu);
    ui::hideWhileEmpty(StdMenu);
    CreateCaptionBar();
    layout->addWidget(Panel1);

    PC = new QTabWidget(this);
    PC->setObjectName(QStringLiteral("PC"));
    TSG = newPage(PC, "TSG", "Liste");
    TSR = newPage(PC, "TSR", "Kayit");
    TSD = newPage(PC, "TSD", "Detay");
    layout->addWidget(PC, 1);

    // The dataset and its source are made before the pages, because CreateListPage() binds DBG to
    // dsDBG.
    tDBG = std::make_unique<TDDSet>(QStringLiteral("tDBG"));
    dsDBG = new db::DataSource(tDBG.get(), this);
    dsDBG->setObjectName(QStringLiteral("dsDBG"));
    CreateListPage();
    CreateRecordPage();
    CreateDetailPage();
}

void TFStdAdo::CreateCaptionBar()
{
    Panel1 = newBar(this, "Panel1", 28);
    auto* bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(4, 0, 4, 0);
    CaptionBar = new QLabel(QStringLiteral("Formun Adı"), Panel1);
    CaptionBar->setObjectName(QStringLiteral("CaptionBar"));
    LOGO = newImage(Panel1, "LOGO", "");
    LogImage = newImage(Panel1, "LogImage", "Log Tutma Aktif ; Kayıt Geçmişi İçin Tıklayınız");
    GuvenlikImage = newImage(Panel1, "GuvenlikImage", "Güvenlik Sistemi Devrede, Yetkiler İçin Tıklayınız");
    RapImg = newImage(Panel1, "RapImg", "Rapor Hazırlamak İçin Tıklayınız");
    SBHelp = newImage(Panel1, "SBHelp", "");
    SBHelp->setText(QStringLiteral("?"));
    // The one way to the help window: a tab stop.
    SBHelp->setFocusPolicy(Qt::TabFocus);
    bar->addWidget(LOGO);
    bar->addWidget(CaptionBar, 1);
    for (QToolButton* image : {LogImage, GuvenlikImage, RapImg, SBHelp})
        bar->addWidget(image);
    // Both pictures start hidden but already have their place in the layout, so showing one later
    // needs no rearranging.
    LogImage->hide();
    GuvenlikImage->hide();
}

// Stacks the list page from top to bottom: button bar, filter row, grid, tab bar and search bar.
// Only the grid has a stretch factor, so it takes the spare height.
void TFStdAdo::CreateListPage()
{
    QVBoxLayout* list = PageLayout(TSG);
    Panel4 = newBar(TSG, "Panel4", ToolbarHeight);
    list->addWidget(Panel4);
    PFilter = newBar(TSG, "PFilter", FilterRowHeight);
    // A picture, so that the caption rule never widens it over the first edit.
    SBSil = new QLabel(PFilter);
    SBSil->setObjectName(QStringLiteral("SBSil"));
    SBSil->setToolTip(QStringLiteral("Filitreleri Kaldırıp Tüm Kayıtları Gösterir"));
    SBSil->setPixmap(style()->standardIcon(QStyle::SP_DialogResetButton).pixmap(12, 12));
    // PFilter has no layout, so the picture is placed by hand. Its width of 12 equals the left
    // content margin given to DBG below; change the two together or the columns no longer line up
    // with the filter row.
    SBSil->setGeometry(0, 10, 12, 12);
    // A QLabel has no click signal, so the click is caught in eventFilter() as a mouse release.
    SBSil->installEventFilter(this);
    PFilter->installEventFilter(this);
    list->addWidget(PFilter);
    DBG = newView(TSG, "DBG");
    // The columns start where the filter row's first edit does.
    DBG->setContentsMargins(12, 0, 0, 0);
    DBG->setDataSource(dsDBG);
    DBG->setMultiSelect(true);
    ZebraRows(*DBG, QColor(230, 230, 230));
    list->addWidget(DBG, 1);
    TabG = new QTabBar(TSG);
    TabG->setObjectName(QStringLiteral("TabG"));
    TabG->hide();
    list->addWidget(TabG);

    GBALt = newBar(TSG, "GBALt", 32);
    auto* search = new QHBoxLayout(GBALt);
    search->setContentsMargins(4, 2, 4, 2);
    LBul = new QLabel(GBALt);
    LBul->setObjectName(QStringLiteral("LBul"));
    LBul->hide();
    EAra = new QLineEdit(GBALt);
    EAra->setObjectName(QStringLiteral("EAra"));
    EAra->installEventFilter(this);
    LCount = new QLabel(GBALt);
    LCount->setObjectName(QStringLiteral("LCount"));
    LCount->setToolTip(QStringLiteral("Tüm Kayıtlar İçin % Yazıp Filitreleyiniz..."));
    EkFilitre = new QLabel(GBALt);
    EkFilitre->setObjectName(QStringLiteral("EkFilitre"));
    EkFilitre->hide();
    cbTarihFiltreVar = new QCheckBox(QStringLiteral("Tari&h Filtresi Var"), GBALt);
    cbTarihFiltreVar->setObjectName(QStringLiteral("cbTarihFiltreVar"));
    cbTarihFiltreVar->hide();
    SBEkFilitre = new QToolButton(GBALt);
    SBEkFilitre->setObjectName(QStringLiteral("SBEkFilitre"));
    SBEkFilitre->setToolTip(QStringLiteral("Ek Filitreler Girmenizi Sağlar"));
    SBEkFilitre->setText(QStringLiteral("+"));
    search->addWidget(LBul);
    search->addWidget(EAra, 1);
    search->addWidget(LCount);
    search->addWidget(EkFilitre);
    search->addWidget(cbTarihFiltreVar);
    search->addWidget(SBEkFilitre);
    list->addWidget(GBALt);
}

// RecordArea gets no layout, which leaves Panel3 free to keep its own size and to be positioned by
// CentrePanel3(). Inside Panel3, SCB and RDBD share the same space with equal stretch, and both
// start hidden. RDBD gets no data source here, so RecordLinesDataSet() returns null until one is
// set.
void TFStdAdo::CreateRecordPage()
{
    QVBoxLayout* record = PageLayout(TSR);
    auto* area = new QWidget(TSR);
    area->setObjectName(QStringLiteral("RecordArea"));
    Panel3 = new QWidget(area);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->resize(600, 400);
    auto* panel = new QVBoxLayout(Panel3);
    panel->setContentsMargins(0, 0, 0, 0);
    SCB = new QScrollArea(Panel3);
    SCB->setObjectName(QStringLiteral("SCB"));
    SCB->hide();
    RDBD = newView(Panel3, "RDBD");
    ZebraRows(*RDBD, QColor(254, 234, 240));
    RDBD->hide();
    PAltToplam = new QWidget(Panel3);
    PAltToplam->setObjectName(QStringLiteral("PAltToplam"));
    panel->addWidget(SCB, 1);
    panel->addWidget(RDBD, 1);
    panel->addWidget(PAltToplam);
    record->addWidget(area, 1);
    Panel5 = newBar(TSR, "Panel5", ToolbarHeight);
    // Panel5 owns this layout. Its presence is what makes the button macro line up the buttons of
    // this bar, so it must exist before CreateButtons() runs.
    new QHBoxLayout(Panel5);
    record->addWidget(Panel5);
}

// Unlike DBG, the detail grid is left without a data source, and DetailDataSet() gives null until
// one is assigned. Panel8 has no layout; SpreadButtons() places its buttons.
void TFStdAdo::CreateDetailPage()
{
    QVBoxLayout* detail = PageLayout(TSD);
    Panel8 = newBar(TSD, "Panel8", ToolbarHeight);
    detail->addWidget(Panel8);
    DBD = newView(TSD, "DBD");
    DBD->setMultiSelect(true);
    ZebraRows(*DBD, QColor(230, 230, 230));
    detail->addWidget(DBD, 1);
    GB1 = newBar(TSD, "GB1", 32);
    auto* bar = new QHBoxLayout(GB1);
    bar->setContentsMargins(4, 2, 4, 2);
    LCountD = new QLabel(GB1);
    LCountD->setObjectName(QStringLiteral("LCountD"));
    DBakiye = new QLabel(GB1);
    DBakiye->setObjectName(QStringLiteral("DBakiye"));
    EAraD = new QLineEdit(GB1);
    EAraD->setObjectName(QStringLiteral("EAraD"));
    EAraD->setAccessibleName(QStringLiteral("Detayda Ara"));
    bar->addWidget(LCountD);
    bar->addWidget(DBakiye);
    bar->addWidget(EAraD, 1);
    detail->addWidget(GB1);
}

void TFStdAdo::CreateButtons()
{
// Expanded once for each entry of the .def file, with the member's name also used as object name.
// A bar that has a layout takes the button into it; in a bar without one the button stays where it
// is until SpreadButtons() places it. Auto-default is switched off so that Enter in a dialog does
// not press a button by accident.
#define STDADO_BUTTON(Name, Bar, Caption, Hint)                                                              \
    Name = new QPushButton(QString::fromUtf8(Caption), Bar);                                                 \
    Name->setObjectName(QStringLiteral(#Name));                                                              \
    Name->setToolTip(QString::fromUtf8(Hint));                                                               \
    Name->setAutoDefault(false);                                                                             \
    if (Bar->layout()) Bar->layout()->addWidget(Name);
#include "forms/ado/StdADOButtons.def"
    NameSearchBox();
    SelectRecBYKCHE->hide();
    btncevir->hide();
    // Positions 0 and 1 hold LBul and EAra, so index 2 puts BBul right after the search edit and
    // before LCount. The cast relies on CreateListPage() having given GBALt a QHBoxLayout.
    static_cast<QHBoxLayout*>(GBALt->layout())->insertWidget(2, BBul);
}

void TFStdAdo::CreateMenu()
{
    PupM = new QMenu(this);
    PupM->setObjectName(QStringLiteral("PupM"));
// Each entry of the .def file becomes an action that calls a method of this form. The braces keep
// the local item separate for each expansion.
#define STDADO_MENU(Name, Caption, Handler)                                                                  \
    {                                                                                                        \
        QAction* item = PupM->addAction(QString::fromUtf8(Caption));                                         \
        item->setObjectName(QStringLiteral(#Name));                                                          \
        connect(item, &QAction::triggered, this, ui::guarded([this] { Handler(); }));                        \
    }
#include "forms/ado/StdADOMenu.def"
    // The action is found by the object name the macro has just set, so the .def file must keep an
    // entry with exactly this name, or findChild() returns null.
    findChild<QAction*>(QStringLiteral("HesapMakinesi1"))->setShortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_F12);
    for (grid::GridTableView* view : {DBG, RDBD, DBD}) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        // The three grids share one menu. The position arrives in the coordinates of the grid that
        // was clicked, so that grid is captured by value and used for the conversion to screen
        // coordinates.
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint& Pos) { PupM->popup(view->mapToGlobal(Pos)); });
    }
}

void TFStdAdo::ConnectHandlers()
{
    // Takes a pointer to a member function, so one helper serves every button, and ui::guarded()
    // wraps each call. Two buttons may share a handler, as SelectRec and SelectRecBYKCHE do.
    const auto on = [this](QPushButton* Button, void (TFStdAdo::*Handler)()) {
        connect(Button, &QPushButton::clicked, this, ui::guarded([this, Handler] { (this->*Handler)(); }));
    };
    on(NewRec, &TFStdAdo::NewRecClick);
    on(EditRec, &TFStdAdo::EditRecClick);
    on(DeleteRec, &TFStdAdo::KayitSil);
    on(SelectRec, &TFStdAdo::SelectRecClick);
    on(SelectRecBYKCHE, &TFStdAdo::SelectRecClick);
    on(CloneRec, &TFStdAdo::CloneRecClick);
    on(BtnDetay, &TFStdAdo::BtnDetayClick);
    on(Report, &TFStdAdo::ReportClick);
    on(btnFilitrele, &TFStdAdo::btnFilitreleClick);
    on(BtnPost, &TFStdAdo::BtnPostClick);
    on(BtnKaydet, &TFStdAdo::BtnKaydetClick);
    on(BtnVazgec, &TFStdAdo::BtnVazgecClick);
    on(BitBtn10, &TFStdAdo::BitBtn10Click);
    on(KYaz, &TFStdAdo::KYazClick);
    on(BitBtn22, &TFStdAdo::SatirSil);
    on(BtnAdd, &TFStdAdo::BtnAddClick);
    on(BitBtn3, &TFStdAdo::BitBtn3Click);
    on(BitBtn4, &TFStdAdo::BitBtn4Click);
    on(BitBtn6, &TFStdAdo::BitBtn6Click);
    on(BitBtn7, &TFStdAdo::BitBtn7Click);
    on(BitBtn9, &TFStdAdo::BitBtn9Click);
    on(BitBtn8, &TFStdAdo::BitBtn8Click);
    on(BitBtn1, &TFStdAdo::BitBtn1Click);
    on(BBul, &TFStdAdo::BBulClick);
    const auto onImage = [this](QToolButton* Image, void (TFStdAdo::*Handler)()) {
        connect(Image, &QToolButton::clicked, this, ui::guarded([this, Handler] { (this->*Handler)(); }));
    };
    onImage(LOGO, &TFStdAdo::LOGOClick);
    onImage(LogImage, &TFStdAdo::LogImageClick);
    onImage(GuvenlikImage, &TFStdAdo::GuvenlikImageClick);
    onImage(RapImg, &TFStdAdo::RapImgClick);
    onImage(SBHelp, &TFStdAdo::SBHelpClick);
    onImage(SBEkFilitre, &TFStdAdo::SBEkFilitreClick);
    // textChanged also fires when code sets the text, so EAraChange() runs then too. The check box
    // below uses clicked, which setChecked() does not emit, so only a real click reaches its
    // handler.
    connect(EAra, &QLineEdit::textChanged, this, ui::guarded([this] { EAraChange(); }));
    connect(cbTarihFiltreVar, &QCheckBox::clicked, this, ui::guarded([this] { cbTarihFiltreVarClick(); }));
    connect(TabG, &QTabBar::currentChanged, this, ui::guarded([this] { TabGChange(); }));
    // Connected after the pages were added, so the change of current page while the tabs are built
    // does not call PCChange().
    connect(PC, &QTabWidget::currentChanged, this, ui::guarded([this] { PCChange(); }));
    connect(DBG, &grid::GridTableView::cellDoubleClicked, this, ui::guarded([this] { EditRecClick(); }));
    connect(DBD, &grid::GridTableView::cellDoubleClicked, this, ui::guarded([this] { BitBtn3Click(); }));
    connect(DBG, &grid::GridTableView::focusedColumnChanged, this, ui::guarded([this] { DBGColEnter(); }));
    connect(RDBD, &grid::GridTableView::focusedColumnChanged, this, ui::guarded([this] { RDBDColEnter(); }));
    for (grid::GridTableView* view : {DBG, RDBD, DBD})
        ConnectWheel(view);
    // Focus events go to the table view itself, while mouse and wheel events go to its viewport,
    // hence the different objects watched here.
    RDBD->tableView()->installEventFilter(this);
    DBD->tableView()->installEventFilter(this);
    // ConnectWheel() has already put this filter on the same viewport. Qt moves a filter that is
    // installed twice instead of doubling it, so each event still arrives once.
    DBG->tableView()->viewport()->installEventFilter(this);
}

void TFStdAdo::ConnectWheel(grid::GridTableView* View)
{
    View->tableView()->viewport()->installEventFilter(this);
}

// Collects the events of several child widgets that offer no fitting signal. A wheel turn over a
// grid with an open dataset is consumed, and so is a key release in EAra whose key ends as 0;
// everything else goes on to the base class, even after a handler has run. Each test looks at the
// event type before it touches a grid, which matters because PFilter and SBSil are watched before
// the grids exist.
bool TFStdAdo::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::Wheel) {
        for (grid::GridTableView* view : {DBG, RDBD, DBD}) {
            // A grid without an open dataset is passed over, so its wheel event ends up in the
            // base filter.
            if (Watched != view->tableView()->viewport() || !view->dataset() || !view->dataset()->isActive())
                continue;
            const int turn = static_cast<QWheelEvent*>(Event)->angleDelta().y();
            // A purely horizontal turn has no vertical part; it is consumed without moving the
            // record.
            if (turn == 0) return true;
            db::Dataset* data = view->dataset();
            const int lines = GetNumScrollLines();
            // The wheel moves the current record, not just the view, and only the direction of the
            // turn counts. With 3 lines per step and 10 records, turning up from record 2 gives
            // -1, raised to 1, and turning down from record 9 gives 12, lowered to 10.
            data->setRecNo(qBound(1, data->recNo() + (turn > 0 ? -lines : lines), data->recordCount()));
            view->update();
            return true;
        }
    }
    // Only remembers the modifier keys of the latest press in DBG; the event is not consumed, so
    // the grid can still handle the click.
    if (Event->type() == QEvent::MouseButtonPress && Watched == DBG->tableView()->viewport())
        ShiftDurumu = static_cast<QMouseEvent*>(Event)->modifiers();
    if (Event->type() == QEvent::MouseButtonDblClick && Watched == PFilter) PFilterDblClick();
    // Labels are recognised by the dynamic property CardLabelField; property() returns an invalid
    // value for objects that lack it, so other watched widgets are ignored.
    if (Event->type() == QEvent::MouseButtonRelease && Watched->property("CardLabelField").isValid())
        if (auto* label = qobject_cast<QLabel*>(Watched)) CardLabelClick(label);
    if (Event->type() == QEvent::MouseButtonRelease && Watched == SBSil) SBSilClick();
    if (Event->type() == QEvent::FocusIn && Watched == RDBD->tableView()) RDBDEnter();
    if (Event->type() == QEvent::FocusOut && Watched == DBD->tableView()) DBDExit();
    if (Event->type() == QEvent::KeyRelease && Watched == EAra) {
        // A local copy of the key goes to EAraKeyUp() next to the event. If it is 0 afterwards,
        // the filter returns true and the edit does not see the release.
        int key = static_cast<QKeyEvent*>(Event)->key();
        EAraKeyUp(static_cast<QKeyEvent*>(Event), key);
        return key == 0;
    }
    return TFormML::eventFilter(Watched, Event);
}

int TFStdAdo::GetNumScrollLines()
{
    return QApplication::wheelScrollLines();
}

// Divides the bar into equal slots and centres each button in its own. With a bar 800 wide and ten
// buttons a slot is 80, so a button 60 wide at index 2 starts at 160 + 10 = 170. A wider button is
// cut to the slot so that neighbours do not overlap. Hidden buttons keep their slot, and the list
// must not be empty because its size is the divisor.
void TFStdAdo::SpreadButtons(QWidget* Bar, const QList<QPushButton*>& Buttons)
{
    const int slot = Bar->width() / int(Buttons.size());
    for (int i = 0; i < Buttons.size(); ++i) {
        QPushButton* button = Buttons[i];
        const int width = qMin(button->sizeHint().width(), slot);
        button->setGeometry(i * slot + (slot - width) / 2, (Bar->height() - 26) / 2, width, 26);
    }
}

// Panel4, Panel8 and the area around Panel3 have no layout, so their contents are placed again at
// each resize. The order of each list is the order from left to right, which is why BitBtn9 stands
// before BitBtn8.
void TFStdAdo::resizeEvent(QResizeEvent* Event)
{
    TFormML::resizeEvent(Event);
    SpreadButtons(Panel4, {NewRec, EditRec, DeleteRec, SelectRec, CloneRec, BtnDetay, PrintRec, Report,
                           btnFilitrele, BtnPost});
    SpreadButtons(Panel8, {BtnAdd, BitBtn3, BitBtn4, BitBtn5, BitBtn6, BitBtn7, BitBtn9, BitBtn8, BitBtn1});
    CentrePanel3();
}

// Null when RDBD has no data source, when the source has no dataset, or when the dataset is not a
// TDDSet, so callers have to test the result.
TDDSet* TFStdAdo::RecordLinesDataSet() const
{
    return RDBD->dataSource() ? dynamic_cast<TDDSet*>(RDBD->dataset()) : nullptr;
}

// Follows the same rule for DBD: the source is tested first, and a dataset of another class gives
// null.
TDDSet* TFStdAdo::DetailDataSet() const
{
    return DBD->dataSource() ? dynamic_cast<TDDSet*>(DBD->dataset()) : nullptr;
}

// Compares the page widget and not a tab index, because indexes shift when a tab is removed.
bool TFStdAdo::OnListPage() const
{
    return PC->currentWidget() == TSG;
}

bool TFStdAdo::OnRecordPage() const
{
    return PC->currentWidget() == TSR;
}

bool TFStdAdo::OnDetailPage() const
{
    return PC->currentWidget() == TSD;
}

// indexOf() gives -1 once the tab has been taken out. Removing a tab does not delete its page in
// Qt, so TSR being non-null would not tell whether the page is on offer.
bool TFStdAdo::HasRecordPage() const
{
    return PC->indexOf(TSR) >= 0;
}

// Asks the tab widget in the same way whether TSD is still one of its tabs, whichever page is
// current.
bool TFStdAdo::HasDetailPage() const
{
    return PC->indexOf(TSD) >= 0;
}
