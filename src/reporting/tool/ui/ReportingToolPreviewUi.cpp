// The components of the report preview: the ribbon, the four pages, the
// status bar and the actions.
#include "reporting/tool/ui/ReportingToolPreview.h"

#include "platform/db/dataset/Dataset.h"
#include "platform/grid/print/GridPrintLink.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/report/preview/PreviewDialog.h"
#include "platform/report/preview/PreviewWidget.h"
#include "platform/ui/GuardedHandler.h"
#include "platform/ui/RibbonBar.h"
#include "reporting/tool/ui/ReportGridHelpers.h"
#include "reporting/tool/ui/ReportingToolFilter.h"
#include "reporting/tool/ui/ReportingToolMain.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds the preview's widgets once and wires them to the handlers. CreateComponents makes the
// actions first, then the ribbon, the stacked pages and the status bar that show them, and calls
// ConnectActions last. The same action objects serve several ribbon tabs and the status bar, so
// UpdateActions changes their state in one place. Page positions in PC and tab positions in the
// ribbon both follow TPage, and the code compares PC's index with those values.
QToolButton* ActionButton(QWidget* Parent, QAction* Action)
{
    auto* Button = new QToolButton(Parent);
    // The default action gives the button its text, enabled and checked state and its click, so
    // the button needs no connection of its own.
    Button->setDefaultAction(Action);
    Button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return Button;
}

QLineEdit* TitleBox(QWidget* Parent, const char* Name)
{
    auto* Box = new QLineEdit(Parent);
    Box->setObjectName(QString::fromLatin1(Name));
    // The box only displays a title; the user can select and copy the text but not change it.
    Box->setReadOnly(true);
    Box->setAlignment(Qt::AlignCenter);
    return Box;
}

} // namespace

QAction* TFReportingToolPreview::NewAction(const char* Name, const QString& Caption)
{
    // The preview is the parent and deletes the action with itself. Name is read as Latin-1, so it
    // should stay plain ASCII, while the caption may hold Turkish letters.
    auto* Action = new QAction(Caption, this);
    Action->setObjectName(QString::fromLatin1(Name));
    return Action;
}

// The order matters: the ribbon and status bar take actions that must already exist, and
// ConnectActions needs frxPreview1, edPage and cbZoom. Connecting last also means that a tab
// change signalled while the ribbon is being filled does not reach PCChange before PC exists.
void TFReportingToolPreview::CreateComponents()
{
    actFiltrele = NewAction("actFiltrele", QStringLiteral("Filtrele"));
    actOnizle = NewAction("actOnizle", QStringLiteral("Önizle"));
    actYazdir = NewAction("actYazdir", QStringLiteral("Yazdır"));
    actExcel = NewAction("actExcel", QStringLiteral("Excel'e Gönder"));
    actWeb = NewAction("actWeb", QStringLiteral("Web Sayfası"));
    actPDF = NewAction("actPDF", QStringLiteral("PDF"));
    actMail = NewAction("actMail", QStringLiteral("Mail Gönder"));
    actSayfaAyarlari = NewAction("actSayfaAyarlari", QStringLiteral("Sayfa Ayarları"));
    actGorunumKaydet = NewAction("actGorunumKaydet", QStringLiteral("Görünümü Kaydet"));
    // An action group is exclusive by default, so checking one view unchecks the others.
    auto* Views = new QActionGroup(this);
    for (int N = 1; N <= 5; ++N) {
        // Created with an empty name because the real one depends on N. For N = 3 the action is
        // named actGorunum3, carries 3 as its data for GorunumExecute and sits in slot 2 of the
        // array.
        QAction* View = NewAction("", QStringLiteral("Görünüm %1").arg(N));
        View->setObjectName(QStringLiteral("actGorunum%1").arg(N));
        View->setData(N);
        View->setCheckable(true);
        Views->addAction(View);
        actGorunum[size_t(N - 1)] = View;
    }
    actKapat = NewAction("actKapat", QStringLiteral("Kapat"));
    actOzelTasarim = NewAction("actOzelTasarim", QStringLiteral("Özel Tasarım"));
    actDinamikLazer = NewAction("actDinamikLazer", QStringLiteral("Dinamik (Lazer)"));
    actDinamikNokta = NewAction("actDinamikNokta", QStringLiteral("Dinamik (Nokta Vuruşlu)"));
    // The exclusive group leaves at most one output checked, which RunPressedOutput relies on.
    auto* Outputs = new QActionGroup(this);
    for (QAction* Output : {actOzelTasarim, actDinamikLazer, actDinamikNokta}) {
        Output->setCheckable(true);
        Outputs->addAction(Output);
    }
    actDurdur = NewAction("actDurdur", QStringLiteral("Durdur"));
    actIlkSayfa = NewAction("actIlkSayfa", QStringLiteral("İlk Sayfa"));
    actOncekiSayfa = NewAction("actOncekiSayfa", QStringLiteral("Önceki Sayfa"));
    actSonrakiSayfa = NewAction("actSonrakiSayfa", QStringLiteral("Sonraki Sayfa"));
    actSonSayfa = NewAction("actSonSayfa", QStringLiteral("Son Sayfa"));
    actKucult = NewAction("actKucult", QStringLiteral("Küçült"));
    actBuyut = NewAction("actBuyut", QStringLiteral("Büyüt"));
    actYenidenYukle = NewAction("actYenidenYukle", QStringLiteral("Yeniden Yükle"));
    actExcelKaydet = NewAction("actExcelKaydet", QStringLiteral("Kaydet"));
    actGridMod = NewAction("actGridMod", QStringLiteral("Grid Mod"));
    actGridMod->setCheckable(true);
    actTumSutunlariGizle = NewAction("actTumSutunlariGizle", QStringLiteral("Tüm Sütunları Gizle"));
    actTumSutunlariGoster = NewAction("actTumSutunlariGoster", QStringLiteral("Tüm Sütunları Göster"));
    actEnUygunGenislik = NewAction("actEnUygunGenislik", QStringLiteral("En Uygun Genişlik"));

    // Starts without a view; PrepareGridLink sets the current one before each use.
    CompPrinter = new grid::GridPrintLink(nullptr, this);
    CompPrinter->setObjectName(QStringLiteral("CompPrinter"));

    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Ribbon = new ui::RibbonBar(this);
    Ribbon->setObjectName(QStringLiteral("Ribbon"));
    RibbonApplicationButton = new QToolButton;
    RibbonApplicationButton->setObjectName(QStringLiteral("RibbonApplicationButton"));
    RibbonApplicationButton->setText(QStringLiteral("Tasarla"));
    Ribbon->setLeadingWidget(RibbonApplicationButton);
    // Set after the button has its place in the ribbon, because showing a widget without a parent
    // opens it as a window of its own. Where designing is not allowed the button stays hidden.
    RibbonApplicationButton->setVisible(TFReportingToolMain::ReportDesignAllowed());
    CreateRibbonTabs();
    Layout->addWidget(Ribbon);

    PC = new QStackedWidget(this);
    PC->setObjectName(QStringLiteral("PC"));
    // The order of these calls fixes each page's index and must match TPage: grid, pivot, engine
    // pages, spreadsheet. A page inserted in between would shift the later ones and send commands
    // to the wrong output.
    PC->addWidget(CreateGridPage());
    PC->addWidget(CreatePivotPage());
    PC->addWidget(CreateFastReportPage());
    PC->addWidget(CreateExcelPage());
    // The stretch of 1 gives the pages all spare height; the ribbon and the status bar keep their
    // own.
    Layout->addWidget(PC, 1);

    auto* Bar = new QWidget(this);
    Bar->setObjectName(QStringLiteral("SBar"));
    CreateStatusBar(Bar);
    Layout->addWidget(Bar);
    ConnectActions();
}

void TFReportingToolPreview::CreateRibbonTabs()
{
    // Captions are read as UTF-8 because "Çapraz" is not ASCII; the object names are plain and
    // read as Latin-1.
    struct TTab
    {
        const char* Caption;
        const char* Name;
    };
    // In the order of TPage.
    for (const TTab& Tab : {TTab{"Grid", "rTabListe"}, TTab{"Çapraz", "rTabCapraz"},
                            TTab{"Fast-Report", "rTabRapor"}, TTab{"Korvana Excel", "rTabExcel"}})
        Ribbon->addTab(QString::fromUtf8(Tab.Caption), QString::fromLatin1(Tab.Name));
    // Returns the group so that the caller can append widgets or more actions after the first
    // ones.
    const auto AddGroup = [this](TPage Page, const QString& Caption, const QList<QAction*>& Actions) {
        QGroupBox* Group = Ribbon->addGroup(Page, Caption);
        for (QAction* Action : Actions)
            Ribbon->addAction(Group, Action);
        return Group;
    };

    // actYazdir, actExcel, actPDF and others appear on more than one tab as the same object. Their
    // handlers therefore look at PC's current page to decide what to print or export.
    AddGroup(pgGrid, QStringLiteral(" Rapor "), {actFiltrele});
    AddGroup(pgGrid, QStringLiteral(" Eylem "), {actOnizle, actYazdir, actExcel, actWeb, actPDF});
    AddGroup(pgGrid, QStringLiteral("Seçenekler"), {actSayfaAyarlari});
    // The save action comes first, followed by the five views in the order of the array.
    QList<QAction*> Views{actGorunumKaydet};
    for (QAction* View : actGorunum)
        Views << View;
    AddGroup(pgGrid, QStringLiteral("Görünümler"), Views);
    AddGroup(pgGrid, QStringLiteral("Kapat"), {actKapat});

    AddGroup(pgFastReport, QStringLiteral("Rapor"),
             {actFiltrele, actOzelTasarim, actDinamikLazer, actDinamikNokta, actDurdur});
    AddGroup(pgFastReport, QStringLiteral("Eylem"), {actYazdir, actMail, actExcel, actPDF});
    // Filled in steps because widgets stand between the actions. The final order is first page,
    // prior page, page box, next page, last page, zoom out, zoom box, zoom in.
    QGroupBox* Pages = AddGroup(pgFastReport, QStringLiteral("Sayfa"), {actIlkSayfa, actOncekiSayfa});
    edPage = new QLineEdit;
    edPage->setObjectName(QStringLiteral("edPage"));
    edPage->setMaximumWidth(60);
    Ribbon->addWidget(Pages, edPage);
    for (QAction* Action : {actSonrakiSayfa, actSonSayfa, actKucult})
        Ribbon->addAction(Pages, Action);
    cbZoom = new QComboBox;
    cbZoom->setObjectName(QStringLiteral("cbZoom"));
    // Editable, so a zoom missing from the list can be typed. NoInsert keeps such values from
    // being added to the entries.
    cbZoom->setEditable(true);
    cbZoom->setInsertPolicy(QComboBox::NoInsert);
    cbZoom->addItems(report::PreviewDialog::zoomEntries());
    Ribbon->addWidget(Pages, cbZoom);
    Ribbon->addAction(Pages, actBuyut);
    AddGroup(pgFastReport, QStringLiteral(" Kapat "), {actKapat});

    // The pivot tab gets no group in this method; its export is started from the pivot view, whose
    // exportRequested signal calls PivotExcelExecute.
    AddGroup(pgExcel, QStringLiteral("Excel"), {actYenidenYukle, actExcelKaydet});
    AddGroup(pgExcel, QStringLiteral("  Rapor  "), {actOnizle, actYazdir, actPDF});
}

QWidget* TFReportingToolPreview::CreateGridPage()
{
    // Only a container with the title box. The grid view is not made here, so FGridView can still
    // be null, which the handlers test before using it.
    cxGrid1 = new QWidget(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    auto* Layout = new QVBoxLayout(cxGrid1);
    Layout->setContentsMargins(0, 0, 0, 0);
    edGridTitle = TitleBox(cxGrid1, "edGridTitle");
    Layout->addWidget(edGridTitle);
    return cxGrid1;
}

QWidget* TFReportingToolPreview::CreateFastReportPage()
{
    // The stacked widget takes over as parent when CreateComponents adds the page.
    frxPreview1 = new report::PreviewWidget(this);
    frxPreview1->setObjectName(QStringLiteral("frxPreview1"));
    return frxPreview1;
}

QWidget* TFReportingToolPreview::CreateExcelPage()
{
    auto* Page = new QWidget(this);
    auto* Layout = new QVBoxLayout(Page);
    Layout->setContentsMargins(0, 0, 0, 0);
    edExcelTitle = TitleBox(Page, "edExcelTitle");
    Layout->addWidget(edExcelTitle);
    dxSpreadSheet1 = new QTableWidget(Page);
    dxSpreadSheet1->setObjectName(QStringLiteral("dxSpreadSheet1"));
    // Saving copies the temporary file and does not read this table, so an edit made in a cell
    // would be lost.
    dxSpreadSheet1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Layout->addWidget(dxSpreadSheet1, 1);
    return Page;
}

void TFReportingToolPreview::CreateStatusBar(QWidget* Bar)
{
    auto* Layout = new QHBoxLayout(Bar);
    Layout->setContentsMargins(2, 0, 2, 0);
    SBarText = new QLabel(Bar);
    SBarText->setObjectName(QStringLiteral("SBarText"));
    SBarText->setMinimumWidth(180);
    Layout->addWidget(SBarText);
    // Groups the bar and its stop button so that progressStarted and progressFinished show and
    // hide them together; hidden until a job starts.
    SBarProgress = new QWidget(Bar);
    SBarProgress->setObjectName(QStringLiteral("SBarProgress"));
    auto* Progress = new QHBoxLayout(SBarProgress);
    Progress->setContentsMargins(0, 0, 0, 0);
    pbReport = new QProgressBar(SBarProgress);
    pbReport->setObjectName(QStringLiteral("pbReport"));
    Progress->addWidget(pbReport);
    // The same actDurdur as on the ribbon, so both buttons are enabled and disabled together.
    Progress->addWidget(ActionButton(SBarProgress, actDurdur));
    SBarProgress->hide();
    Layout->addWidget(SBarProgress);
    SBarInfo = new QLabel(Bar);
    SBarInfo->setObjectName(QStringLiteral("SBarInfo"));
    // The information label takes the spare width, which pushes the grid tools to the right edge.
    Layout->addWidget(SBarInfo, 1);
    // Kept in one widget because UpdateActions shows these tools only on the grid page.
    SBarGridTools = new QWidget(Bar);
    SBarGridTools->setObjectName(QStringLiteral("SBarGridTools"));
    auto* Tools = new QHBoxLayout(SBarGridTools);
    Tools->setContentsMargins(0, 0, 0, 0);
    for (QAction* Action : {actGridMod, actTumSutunlariGizle, actTumSutunlariGoster, actEnUygunGenislik})
        Tools->addWidget(ActionButton(SBarGridTools, Action));
    Layout->addWidget(SBarGridTools);
}

// Handlers without arguments go through the local handler, which also drops the checked flag that
// triggered sends. Those that need a value from the signal or a fixed argument have a lambda of
// their own.
void TFReportingToolPreview::ConnectActions()
{
    // Each handler ends its own exception: none unwinds through Qt.
    const auto handler = [this](void (TFReportingToolPreview::*Execute)()) {
        return ui::guarded([this, Execute] { (this->*Execute)(); });
    };
    connect(Ribbon, &ui::RibbonBar::currentChanged, this,
            ui::guarded([this](int Index) { PCChange(Index); }));
    connect(RibbonApplicationButton, &QToolButton::clicked, this,
            handler(&TFReportingToolPreview::RedesignExecute));
    connect(actFiltrele, &QAction::triggered, this, handler(&TFReportingToolPreview::FiltreleExecute));
    connect(actOnizle, &QAction::triggered, this, handler(&TFReportingToolPreview::OnizleExecute));
    connect(actYazdir, &QAction::triggered, this, handler(&TFReportingToolPreview::YazdirExecute));
    connect(actExcel, &QAction::triggered, this, handler(&TFReportingToolPreview::ExcelExecute));
    connect(actWeb, &QAction::triggered, this, handler(&TFReportingToolPreview::WebExecute));
    connect(actPDF, &QAction::triggered, this, handler(&TFReportingToolPreview::PDFExecute));
    connect(actMail, &QAction::triggered, this, handler(&TFReportingToolPreview::MailExecute));
    connect(actSayfaAyarlari, &QAction::triggered, this,
            handler(&TFReportingToolPreview::SayfaAyarlariExecute));
    connect(actGorunumKaydet, &QAction::triggered, this,
            handler(&TFReportingToolPreview::GorunumKaydetExecute));
    // The number is read from the action's data when it is triggered, so one handler serves all
    // the views.
    for (QAction* View : actGorunum)
        connect(View, &QAction::triggered, this,
                ui::guarded([this, View] { GorunumExecute(View->data().toInt()); }));
    connect(actKapat, &QAction::triggered, this, ui::guarded(this, &QWidget::close));
    connect(actOzelTasarim, &QAction::triggered, this, handler(&TFReportingToolPreview::OzelTasarimExecute));
    connect(actDinamikLazer, &QAction::triggered, this,
            handler(&TFReportingToolPreview::DinamikLazerExecute));
    connect(actDinamikNokta, &QAction::triggered, this,
            handler(&TFReportingToolPreview::DinamikNoktaExecute));
    connect(actDurdur, &QAction::triggered, this, handler(&TFReportingToolPreview::DurdurExecute));
    // The page and zoom actions go straight to the preview widget. The result comes back through
    // pageChanged and zoomChanged, which update the boxes, so the boxes also follow changes made
    // in the widget itself.
    connect(actIlkSayfa, &QAction::triggered, frxPreview1,
            ui::guarded(frxPreview1, &report::PreviewWidget::firstPage));
    connect(actOncekiSayfa, &QAction::triggered, frxPreview1,
            ui::guarded(frxPreview1, &report::PreviewWidget::priorPage));
    connect(actSonrakiSayfa, &QAction::triggered, frxPreview1,
            ui::guarded(frxPreview1, &report::PreviewWidget::nextPage));
    connect(actSonSayfa, &QAction::triggered, frxPreview1,
            ui::guarded(frxPreview1, &report::PreviewWidget::lastPage));
    connect(actKucult, &QAction::triggered, frxPreview1,
            ui::guarded(frxPreview1, &report::PreviewWidget::zoomOut));
    connect(actBuyut, &QAction::triggered, frxPreview1,
            ui::guarded(frxPreview1, &report::PreviewWidget::zoomIn));
    connect(frxPreview1, &report::PreviewWidget::pageChanged, this,
            ui::guarded(this, &TFReportingToolPreview::ShowPage));
    // The zoom box follows after the change is done (a posted update).
    connect(frxPreview1, &report::PreviewWidget::zoomChanged, this,
            ui::guarded(this, &TFReportingToolPreview::ShowZoom), Qt::QueuedConnection);
    connect(edPage, &QLineEdit::returnPressed, this, handler(&TFReportingToolPreview::PageBoxEntered));
    // textActivated comes from a choice by the user and not from setEditText, so the update in
    // ShowZoom does not return here.
    connect(cbZoom, &QComboBox::textActivated, this,
            ui::guarded([this](const QString& Text) { ZoomBoxEntered(Text); }));
    // Return in the edit line covers typed values that match no entry of the list.
    connect(cbZoom->lineEdit(), &QLineEdit::returnPressed, this,
            ui::guarded([this] { ZoomBoxEntered(cbZoom->currentText()); }));
    // Passing true exports the grid again instead of showing the file left from an earlier load.
    connect(actYenidenYukle, &QAction::triggered, this, ui::guarded([this] { LoadSpreadsheet(true); }));
    connect(actExcelKaydet, &QAction::triggered, this,
            handler(&TFReportingToolPreview::SpreadsheetKaydetExecute));
    connect(actGridMod, &QAction::triggered, this, handler(&TFReportingToolPreview::GridModExecute));
    // The lambda holds this and not the view, so it uses whichever grid view is current at the
    // click.
    connect(actTumSutunlariGizle, &QAction::triggered, this,
            ui::guarded([this] { SetAllColumnsVisible(FGridView, false); }));
    connect(actTumSutunlariGoster, &QAction::triggered, this,
            ui::guarded([this] { SetAllColumnsVisible(FGridView, true); }));
    // Tests the view itself because this action stays enabled even while there is no grid view.
    connect(actEnUygunGenislik, &QAction::triggered, this, ui::guarded([this] {
                if (FGridView) FGridView->bestFit();
            }));
}

void TFReportingToolPreview::UpdateActions()
{
    // The same limit as in OzelTasarimExecute: 10 bytes or fewer count as no design.
    const bool HasDesign = FDesigner && FDesigner->FastReportDesign().size() > 10;
    // The output actions are off during a job, because progressChanged processes events and a
    // click would otherwise arrive in the middle of it.
    actOzelTasarim->setEnabled(!FBusy && HasDesign);
    actDinamikLazer->setEnabled(!FBusy);
    actDinamikNokta->setEnabled(!FBusy);
    // Stopping makes sense for a running job and also for a query that still fetches rows, since
    // DurdurExecute ends both.
    actDurdur->setEnabled(FBusy || QAdo->isFetching());
    actFiltrele->setEnabled(!FBusy);
    // Grid mode is offered only when there is a view and it is not in server mode.
    actGridMod->setVisible(FGridView && !ServerMode());
    // Takes the state from the view. setChecked emits toggled but not triggered, so GridModExecute
    // does not run.
    actGridMod->setChecked(FGridView && FGridView->gridMode());
    SBarGridTools->setVisible(PC->currentIndex() == pgGrid);
}
