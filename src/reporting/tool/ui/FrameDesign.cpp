/*
 * Edits one report at a time: its SQL, title, key field, grid columns, pivot and page settings.
 * Load binds a TKrvReportDesigner, fills the editors and calls ExecuteQuery, which runs the memo's
 * SQL through a server-mode model and lays the stored column layout over the result. Text and
 * pivot edits go into the designer at once, whereas the grid layout is collected at the next run
 * or save. FDesigner and FGridView can both be null between loads, so handlers test them before
 * use. The shared data module supplies the print link and the report engine.
 */
#include "reporting/tool/ui/FrameDesign.h"

#include "core/data/SDM.h"
#include "core/messages/MessageDialogs.h"
#include "core/messages/Translate.h"
#include "platform/db/Connection.h"
#include "platform/db/GuidText.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/grid/model/ServerModeModel.h"
#include "platform/grid/pivot/PivotView.h"
#include "platform/grid/print/GridPrintLink.h"
#include "platform/grid/print/PageSetupDialog.h"
#include "platform/grid/view/GridNavigator.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/report/model/Report.h"
#include "platform/report/preview/PreviewDialog.h"
#include "platform/ui/ButtonEdit.h"
#include "platform/ui/GuardedHandler.h"
#include "platform/ui/PropertyTable.h"
#include "platform/ui/SqlHighlighter.h"
#include "platform/ui/UiServices.h"
#include "reporting/tool/definition/ReportClone.h"
#include "reporting/tool/definition/ReportToolDM.h"
#include "reporting/tool/definition/ReportTreeRights.h"
#include "reporting/tool/ui/ReportGridHelpers.h"
#include "reporting/tool/ui/ReportingTableWizard.h"
#include "reporting/tool/ui/ReportingToolMain.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

namespace {

// Marks clipboard text that mnuKopyalaClick wrote. The report's id follows it directly, and
// pasting accepts no text without this start.
const QString CopyReportPrefix = QStringLiteral("~copyReport:");
// Report-engine designs shorter than this count as none.
constexpr int MinimumDesignSize = 10;

QFont fontOfHeight(const QString& Family, int PixelHeight)
{
    QFont Font(Family);
    Font.setPixelSize(PixelHeight);
    return Font;
}

} // namespace

TfrmDesign::TfrmDesign(QWidget* Owner) : QFrame(Owner)
{
    setObjectName(QStringLiteral("frmDesign"));
    // The default way to show a report, held in a member so that it can be replaced. A report
    // whose prepare() fails opens no preview.
    ShowPreparedReport = [this](report::Report& Report) {
        if (!Report.prepare()) return;
        report::PreviewDialog Dialog(Report.preparedReport(), this);
        Dialog.exec();
    };
    CreateComponents();
    CreateActions();
    CreateMenus();
    // UpdateActions dereferences the actions unchecked, and the editors' change handlers lead to
    // it, so no editor may be given text before CreateActions has run.
    UpdateActions();
}

TfrmDesign::~TfrmDesign()
{
    // FreeView has to run in this body, while Pivot and the grid still exist: the base class
    // deletes the child widgets later, but the FQSource member goes before them and the grid must
    // have let go of it by then.
    FDestroying = true;
    FreeView();
}

// ---- components ----------------------------------------------------------------------

void TfrmDesign::CreateComponents()
{
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Layout->addWidget(Splitter1);

    FMemo = new QPlainTextEdit(Splitter1);
    FMemo->setObjectName(QStringLiteral("FMemo"));
    FMemo->setFont(fontOfHeight(QStringLiteral("Courier New"), 13));
    FMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    new ui::SqlHighlighter(FMemo->document());
    connect(FMemo, &QPlainTextEdit::textChanged, this, ui::guarded(this, &TfrmDesign::FMemoChange));

    auto* Lower = new QWidget(Splitter1);
    auto* LowerLayout = new QVBoxLayout(Lower);
    LowerLayout->setContentsMargins(0, 0, 0, 0);
    txtReportTitle = new QLineEdit(Lower);
    txtReportTitle->setObjectName(QStringLiteral("txtReportTitle"));
    txtReportTitle->setAlignment(Qt::AlignCenter);
    txtReportTitle->setAccessibleName(QStringLiteral("Rapor Başlığı"));
    txtReportTitle->setFont(fontOfHeight(QStringLiteral("Tahoma"), 13));
    connect(txtReportTitle, &QLineEdit::textChanged, this,
            ui::guarded(this, &TfrmDesign::txtReportTitlePropertiesChange));
    LowerLayout->addWidget(txtReportTitle);

    DPage = new QTabWidget(Lower);
    DPage->setObjectName(QStringLiteral("DPage"));
    LowerLayout->addWidget(DPage, 1);
    // Made without a parent because addTab hands the page over to the tab widget.
    tabListe = new QWidget();
    tabListe->setObjectName(QStringLiteral("tabListe"));
    DPage->addTab(tabListe, QStringLiteral("Liste"));
    tabCapraz = new QWidget();
    tabCapraz->setObjectName(QStringLiteral("tabCapraz"));
    DPage->addTab(tabCapraz, QStringLiteral("Çapraz"));
    Pivot = new grid::PivotView(tabCapraz);
    Pivot->setObjectName(QStringLiteral("Pivot"));
    connect(Pivot, &grid::PivotView::layoutEdited, this, ui::guarded(this, &TfrmDesign::PivotLayoutEdited));
    (new QVBoxLayout(tabCapraz))->addWidget(Pivot);

    auto* ListLayout = new QHBoxLayout(tabListe);
    ListLayout->setContentsMargins(0, 0, 0, 0);
    // An empty host for the grid. The view itself comes and goes with MakeView and FreeView, and
    // SetupView puts it into FGridLayout.
    cxGrid1 = new QWidget(tabListe);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    FGridLayout = new QVBoxLayout(cxGrid1);
    FGridLayout->setContentsMargins(0, 0, 0, 0);
    ListLayout->addWidget(cxGrid1, 1);

    auto* Right = new QWidget(tabListe);
    Right->setObjectName(QStringLiteral("pnlRight"));
    Right->setFixedWidth(260);
    auto* RightLayout = new QVBoxLayout(Right);
    RightLayout->setContentsMargins(2, 0, 0, 0);
    auto* KeyPanel = new QWidget(Right);
    auto* KeyLayout = new QHBoxLayout(KeyPanel);
    KeyLayout->setContentsMargins(0, 0, 0, 0);
    auto* KeyLabel = new QLabel(QStringLiteral("Anahtar Alan"), KeyPanel);
    KeyLayout->addWidget(KeyLabel);
    cbKeyFields = new QComboBox(KeyPanel);
    cbKeyFields->setObjectName(QStringLiteral("cbKeyFields"));
    KeyLabel->setBuddy(cbKeyFields);
    // Editable, so a key can be typed before any run has filled the list.
    cbKeyFields->setEditable(true);
    connect(cbKeyFields, &QComboBox::currentTextChanged, this,
            ui::guarded(this, &TfrmDesign::cbKeyFieldsPropertiesChange));
    KeyLayout->addWidget(cbKeyFields, 1);
    RightLayout->addWidget(KeyPanel);
    auto* IdPanel = new QWidget(Right);
    auto* IdLayout = new QHBoxLayout(IdPanel);
    IdLayout->setContentsMargins(0, 0, 0, 0);
    auto* IdLabel = new QLabel(QStringLiteral("Rapor Id"), IdPanel);
    IdLayout->addWidget(IdLabel);
    txtReportId = new ui::ButtonEdit(IdPanel);
    txtReportId->setObjectName(QStringLiteral("txtReportId"));
    IdLabel->setBuddy(txtReportId);
    txtReportId->setReadOnly(true);
    txtReportId->addButton(QStringLiteral("..."));
    connect(txtReportId, &ui::ButtonEdit::buttonClicked, this,
            ui::guarded(this, &TfrmDesign::txtReportIdPropertiesButtonClick));
    IdLayout->addWidget(txtReportId, 1);
    RightLayout->addWidget(IdPanel);
    cxVerticalGrid1 = new ui::PropertyTable(Right);
    cxVerticalGrid1->setObjectName(QStringLiteral("cxVerticalGrid1"));
    cxVerticalGrid1->setHeaderWidth(82);
    connect(cxVerticalGrid1, &ui::PropertyTable::valueEdited, this,
            ui::guarded(this, &TfrmDesign::cxVerticalGrid1EditValueChanged));
    connect(cxVerticalGrid1, &ui::PropertyTable::buttonClicked, this,
            ui::guarded([this](const QString& Caption) {
                // The button acts on the focused column and only in the Sorgu row. Clicks in other
                // rows, or without a column or designer, do nothing.
                grid::GridColumn* Column = FGridView ? FGridView->focusedColumn() : nullptr;
                if (Caption == QStringLiteral("Sorgu") && Column && FDesigner)
                    PrepareLookupColumn(Column, FDesigner);
            }));
    RightLayout->addWidget(cxVerticalGrid1, 1);
    ListLayout->addWidget(Right);
    // Height gained on resizing goes to the lower pane with the title and the pages.
    Splitter1->setStretchFactor(1, 1);
}

QAction* TfrmDesign::MakeAction(const char* Name, const QString& Caption, void (TfrmDesign::*Handler)())
{
    // The frame owns the action. Handler may be null, as for AColCaption and AColFilterCaption,
    // which then have no slot connected here.
    auto* Action = new QAction(Caption, this);
    Action->setObjectName(QLatin1String(Name));
    if (Handler) connect(Action, &QAction::triggered, this, ui::guarded(this, Handler));
    return Action;
}

void TfrmDesign::CreateActions()
{
    using F = TfrmDesign;
    AExecuteQuery = MakeAction("AExecuteQuery", QStringLiteral("Çalıştır"), &F::AExecuteQueryExecute);
    AHideAllColumns =
        MakeAction("AHideAllColumns", QStringLiteral("Tüm Sütunları Gizle"), &F::AHideAllColumnsExecute);
    AShowAllColumns =
        MakeAction("AShowAllColumns", QStringLiteral("Tüm Sütunları Göster"), &F::AShowAllColumnsExecute);
    AFocusPreColumn =
        MakeAction("AFocusPreColumn", QStringLiteral("Önceki Sütun"), &F::AFocusPreColumnExecute);
    AFocusNextColumn =
        MakeAction("AFocusNextColumn", QStringLiteral("Sonraki Sütun"), &F::AFocusNextColumnExecute);
    AMoveColumnLeft = MakeAction("AMoveColumnLeft", QStringLiteral("Sola Taşı"), &F::AMoveColumnLeftExecute);
    AMoveColumnRight =
        MakeAction("AMoveColumnRight", QStringLiteral("Sağa Taşı"), &F::AMoveColumnRightExecute);
    AColCaption = MakeAction("AColCaption", QStringLiteral("AColCaption"), nullptr);
    AColFilterCaption = MakeAction("AColFilterCaption", QStringLiteral("AColFilterCaption"), nullptr);
    ASaveReport = MakeAction("ASaveReport", QStringLiteral("Kaydet"), &F::ASaveReportExecute);
    AResetColumns =
        MakeAction("AResetColumns", QStringLiteral("Sütunları Sıfırla"), &F::AResetColumnsExecute);
    ASqlWizard = MakeAction("ASqlWizard", QStringLiteral("Sql Sihirbazı"), &F::ASqlWizardExecute);
    ABestFitAllColumns =
        MakeAction("ABestFitAllColumns", QStringLiteral("En Uygun Genişlik"), &F::ABestFitAllColumnsExecute);
    AShowAsFR = MakeAction("AShowAsFR", QStringLiteral("FastReport Olarak Göster"), &F::AShowAsFRExecute);
    ACreateFRDesing = MakeAction("ACreateFRDesing",
                                 QStringLiteral("Varsayılan FastReport Tasarımını Lazer Formatta Oluştur"),
                                 &F::ACreateFRDesingExecute);
    ADesignFR = MakeAction("ADesignFR", QStringLiteral("FastReport Tasarımını Aç..."), &F::ADesignFRExecute);
    ACreateFRDesingDM =
        MakeAction("ACreateFRDesingDM",
                   QStringLiteral("Varsayılan FastReport Tasarımını Nokta Vuruşlu Formatta Oluştur"),
                   &F::ACreateFRDesingDMExecute);
    AClearFRDesign = MakeAction("AClearFRDesign", QStringLiteral("FastReport Tasarımını Temizle"),
                                &F::AClearFRDesignExecute);
    APageSetup = MakeAction("APageSetup", QStringLiteral("Sayfa Ayarları"), &F::APageSetupExecute);
    AShowGridPreview = MakeAction("AShowGridPreview", QStringLiteral("Önizle"), &F::AShowGridPreviewExecute);
    ASaveToServer = MakeAction("ASaveToServer", QStringLiteral("Sunucuya Gönder"), &F::ASaveToServerExecute);
    AOpenRpr = MakeAction("AOpenRpr", QStringLiteral("Rpr Dosyası Aç..."), &F::AOpenRprExecute);
    AShowReport = MakeAction("AShowReport", QStringLiteral("Raporu Göster"), &F::AShowReportExecute);
    AUpdateFromServer =
        MakeAction("AUpdateFromServer", QStringLiteral("Sunucudan Güncelle"), &F::AUpdateFromServerExecute);
    ACloneReport = MakeAction("ACloneReport", QStringLiteral("Çoğalt"), &F::ACloneReportExecute);
    // Replaces the texts these two were created with, which merely repeated their object names.
    AColFilterCaption->setText(QStringLiteral("Tip Ata"));
    AColCaption->setText(QString());
}

void TfrmDesign::CreateMenus()
{
    popFooter = new QMenu(this);
    popFooter->setObjectName(QStringLiteral("popFooter"));
    // The group is exclusive, so checking one summary kind unchecks the others, including Yok
    // below the separator.
    auto* Kinds = new QActionGroup(popFooter);
    const auto item = [&](const char* Name, const QString& Caption, int Tag) {
        QAction* Item = popFooter->addAction(Caption);
        Item->setObjectName(QLatin1String(Name));
        Item->setCheckable(true);
        Item->setData(Tag);
        Kinds->addAction(Item);
        // Tag is captured by value because this handler outlives the call of item. It is the
        // number mnuToplamClick receives: 1 to 5 for the kinds, 0 for none.
        connect(Item, &QAction::triggered, this, ui::guarded([this, Tag] { mnuToplamClick(Tag); }));
        return Item;
    };
    mnuToplam = item("mnuToplam", QStringLiteral("Toplam"), 1);
    mnuEnAz = item("mnuEnAz", QStringLiteral("En Az"), 2);
    mnuEnFazla = item("mnuEnFazla", QStringLiteral("En Fazla"), 3);
    mnuAdet = item("mnuAdet", QStringLiteral("Adet"), 4);
    mnuOrtalama = item("mnuOrtalama", QStringLiteral("Ortalama"), 5);
    popFooter->addSeparator();
    mnuYok = item("mnuYok", QStringLiteral("Yok"), 0);

    popContent = new QMenu(this);
    popContent->setObjectName(QStringLiteral("popContent"));
    mnuKopyala = popContent->addAction(QStringLiteral("Tüm Ayarlamaları Kopyala"));
    mnuKopyala->setObjectName(QStringLiteral("mnuKopyala"));
    connect(mnuKopyala, &QAction::triggered, this, ui::guarded(this, &TfrmDesign::mnuKopyalaClick));
    mnuYapistir = popContent->addAction(QStringLiteral("Yapıştır"));
    mnuYapistir->setObjectName(QStringLiteral("mnuYapistir"));
    connect(mnuYapistir, &QAction::triggered, this, ui::guarded(this, &TfrmDesign::mnuYapistirClick));
}

// ---- state ---------------------------------------------------------------------------

void TfrmDesign::MarkChanged()
{
    // The flag has to be set before UpdateActions, which reads it to enable ASaveReport.
    if (FDesigner) FDesigner->SetDesigned(true);
    UpdateActions();
}

void TfrmDesign::PivotLayoutEdited()
{
    if (!FDesigner) return;
    // Stored at each edit because ASaveReportExecute collects the grid layout and the page
    // settings but does not ask the pivot.
    FDesigner->PivotDesign() = Pivot->saveDesign();
    MarkChanged();
}

void TfrmDesign::UpdateActions()
{
    const bool Has = FDesigner != nullptr;
    // The design's size decides the engine actions. At 0 a layout can be created but not opened or
    // cleared, from 1 to 9 all of these are possible, and from 10 on creating is off until the
    // design is cleared.
    const qsizetype Design = Has ? FDesigner->FastReportDesign().size() : 0;
    ASaveReport->setEnabled(Has && FDesigner->isDesigned());
    ACreateFRDesing->setEnabled(Has && Design < MinimumDesignSize);
    ACreateFRDesingDM->setEnabled(Has && Design < MinimumDesignSize);
    ADesignFR->setEnabled(Has && Design >= 1);
    AClearFRDesign->setEnabled(Has && Design >= 1);
    grid::GridColumn* Focused = FGridView ? FGridView->focusedColumn() : nullptr;
    // The column at index 0 has none before it. AFocusNextColumn is not switched here, as
    // FocusColumnAt ignores an index past the end.
    AFocusPreColumn->setEnabled(Focused && Focused->index() > 0);
    for (QAction* Action : {AExecuteQuery, AResetColumns, ASqlWizard, AShowAsFR, APageSetup, AShowGridPreview,
                            ASaveToServer, AOpenRpr, AShowReport, AUpdateFromServer, ACloneReport})
        Action->setEnabled(Has);
}

TKrvReportTypes TfrmDesign::GetDefatulReportType() const
{
    // Without a designer the grid type is reported, so callers need no check of their own.
    return FDesigner ? FDesigner->DefaultReportType() : TKrvReportTypes::tkrvRTGrid;
}

void TfrmDesign::SetDefaultReportType(TKrvReportTypes Value)
{
    if (!FDesigner) return;
    FDesigner->SetDefaultReportType(Value);
    MarkChanged();
}

void TfrmDesign::CustomizationPopupShow(grid::ColumnCustomizationPopup* APopup)
{
    SetCustomizationCaptions(FGridView, APopup);
    // The chooser takes no focus from the grid: what it changes is a change of the design.
    cxGrid1Enter();
}

// ---- view ----------------------------------------------------------------------------

void TfrmDesign::FreeView()
{
    // These are bare column pointers, so the set is emptied before the columns go. After that the
    // pivot and the grid are detached from the query's fields and rows, and only then are the data
    // source and the view freed.
    FSelectedCells.clear();
    Pivot->setDataset(nullptr);
    if (FGridView) {
        FGridView->setServerModel(nullptr);
        FGridView->setDataSource(nullptr);
    }
    FQSource.reset();        // before the query whose fields it shows
    FreeGridView(FGridView); // the query is the view's child
}

void TfrmDesign::MakeView()
{
    FSelectedCells.clear();
    // The view comes first because the model works on its columns and becomes its child. The data
    // source follows, as it wraps the model's fields. No SQL runs here; that is left to
    // ExecuteQuery.
    FGridView = CreateServerModeView(cxGrid1);
    FQ = new grid::ServerModeModel(&FGridView->columns(), FGridView);
    FQ->setConnection(FDesigner ? FDesigner->Cnn() : nullptr);
    FQSource = std::make_unique<db::DataSource>(FQ->fields());
    FGridView->setDataSource(FQSource.get());
    SetupView();
}

void TfrmDesign::SetupView()
{
    grid::GridTableView* View = FGridView;
    FGridLayout->addWidget(View);
    View->show();
    View->setNavigatorVisible(true);
    using B = grid::NavigatorButton;
    // The view is read-only, as set below, so the buttons that edit or delete records are hidden,
    // and those for bookmarks with them.
    for (B Hidden : {B::Delete, B::Edit, B::Post, B::Cancel, B::SaveBookmark, B::GotoBookmark})
        View->navigator()->setButtonVisible(int(Hidden), false);
    View->navigator()->setInfoTemplate(QStringLiteral("[RecordIndex] / [RecordCount]"));
    View->setFilterRowVisible(true);
    View->setIncrementalSearch(true);
    View->setEditing(false);
    View->setInserting(false);
    View->setDeleting(false);
    View->setMultiSelect(true);
    View->setCellSelect(true);
    View->setFooterVisible(true);
    View->setCellAutoHeight(true);
    View->setColumnCustomization(grid::ColumnCustomization::WithReordering);
    connect(View, &grid::GridTableView::customizationPopupShowing, this,
            ui::guarded(this, &TfrmDesign::CustomizationPopupShow));
    connect(View, &grid::GridTableView::focusedColumnChanged, this,
            ui::guarded([this](grid::GridColumn*, grid::GridColumn* Current) { OnFocusedColumn(Current); }));
    connect(View, &grid::GridTableView::cellClicked, this, ui::guarded([this](int, grid::GridColumn* Column) {
                // This handler gets the column but no key state, so the Ctrl key is read from the
                // application at the moment of the click.
                CellClick(Column, QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier));
            }));
    // Paints the cells of every column in FSelectedCells in the highlight colours. It runs for
    // each cell drawn and only looks the pointer up, never following it.
    View->setCellDrawHook([this](grid::GridCellDraw& Cell) {
        if (!FSelectedCells.contains(Cell.column)) return;
        Cell.option.backgroundBrush = palette().highlight();
        Cell.option.palette.setColor(QPalette::Text, palette().highlightedText().color());
    });
    View->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(View, &QWidget::customContextMenuRequested, this,
            ui::guarded([this](const QPoint& Pos) { cxGridPopupMenu1Popup(Pos); }));
    // Focus can land on the view or on the table inside it, so both are watched. eventFilter
    // compares against the same two objects.
    View->installEventFilter(this);
    if (View->tableView()) View->tableView()->installEventFilter(this);
}

bool TfrmDesign::eventFilter(QObject* Watched, QEvent* Event)
{
    // Stepping into the grid counts as a change of the design, through cxGrid1Enter. The event is
    // not swallowed: it goes on to the base class, so focus moves as usual.
    if (Event->type() == QEvent::FocusIn && FGridView &&
        (Watched == FGridView || Watched == FGridView->tableView()))
        ui::runGuarded([this] { cxGrid1Enter(); });
    return QFrame::eventFilter(Watched, Event);
}

void TfrmDesign::BindColumnProperties()
{
    db::Dataset* Fields = FQ ? FQ->fields() : nullptr;
    for (grid::GridColumn* Column : FGridView->columns().all()) {
        // Called after the layout is loaded, so the editor kind tested here is the one the column
        // ends up with.
        if (Column->editorKind() != grid::EditorKind::CheckBox) continue;
        grid::EditorSettings Editor = Column->editor();
        const db::Field* Field = Fields ? Fields->findField(Column->fieldName()) : nullptr;
        // An integer field delivers 1 and 0, so the check box has to compare with those. Columns
        // over other kinds, or without a field in the result, keep the values they had.
        if (Field && db::isIntegerKind(Field->kind())) {
            Editor.checkedValue = QStringLiteral("1");
            Editor.uncheckedValue = QStringLiteral("0");
        }
        // Editor is a copy, so the new values reach the column only through this call.
        Column->setEditor(Editor);
    }
}

// ---- loading and running ---------------------------------------------------------------

void TfrmDesign::Load(TKrvReportDesigner* ADesigner)
{
    FLoading = true;
    // Runs on every way out, also on the early return without a designer and when the query
    // throws. The loading flag therefore never stays on, and the property rows and actions match
    // whatever was loaded.
    const auto Finally = qScopeGuard([this] {
        FLoading = false;
        ShowColumnRows(FGridView ? FGridView->focusedColumn() : nullptr);
        UpdateActions();
    });
    FSelectedCells.clear();
    // Set before MakeView and ExecuteQuery, which take the connection from it. A null designer is
    // allowed and leaves the frame with empty editors and no grid.
    FDesigner = ADesigner;
    FreeView();
    {
        // Without the blocker FMemoChange would write the text straight back into the designer as
        // if it had been typed. The title below is guarded for the same reason.
        const QSignalBlocker Memo(FMemo);
        FMemo->setPlainText(FDesigner ? FDesigner->ReportSqlText() : QString());
    }
    {
        const QSignalBlocker Title(txtReportTitle);
        txtReportTitle->setText(FDesigner ? FDesigner->ReportCaption() : QString());
    }
    txtReportId->setText(FDesigner ? db::guidText(FDesigner->ReportId()) : QString());
    Pivot->loadDesign(FDesigner ? FDesigner->PivotDesign() : QByteArray());
    if (!FDesigner) return;
    MakeView();
    // With SQL the run applies the layout over the fields' columns, so that
    // the columns keep their ids from one save to the next.
    if (FMemo->toPlainText().trimmed().isEmpty()) LoadGridDesign(FGridView, FDesigner);
    // The print link belongs to the data module, not to this frame, so the report's page settings
    // have to be put into it at each load.
    LoadPageDesign(fReportToolDM().CompPrinterLink1, FDesigner);
    ExecuteQuery();
    // ExecuteQuery leaves before its own clean-up when the SQL is blank, so the call is needed
    // here as well.
    RemoveOrphanColumns(FGridView);
}

void TfrmDesign::ExecuteQuery()
{
    if (!FDesigner) return;
    // Only FQSql gets the expanded text. The memo and the designer keep the macro, so a saved
    // report expands it anew at each run.
    FQSql = TKrvReportDesigner::ExpandBusinessDateMacro(FMemo->toPlainText());
    if (FQSql.trimmed().isEmpty()) return;
    const QStringList Fields = GetSqlFieldList(FQSql, FDesigner->Cnn()); // the grid stays when it fails
    if (!FGridView) MakeView();
    // Closed before the SQL, the key and the connection are replaced further down.
    FQ->close();
    {
        // Clearing the list would otherwise reach cbKeyFieldsPropertiesChange and overwrite the
        // designer's key with an empty text. What stood in the edit line is put back after the
        // refill.
        const QSignalBlocker Combo(cbKeyFields);
        const QString Text = cbKeyFields->currentText();
        cbKeyFields->clear();
        cbKeyFields->addItems(Fields);
        cbKeyFields->setEditText(Text);
    }
    const QString Key = MatchingFieldName(Fields, FDesigner->KeyFields());
    if (!Key.isEmpty()) {
        const QSignalBlocker Combo(cbKeyFields);
        cbKeyFields->setEditText(Key);
    }
    // The report's own key is used when the result has it, otherwise the first field. With the
    // fields ID and AD, a key AD gives AD, while a key KOD gives ID and leaves the edit line as it
    // was.
    FQKeyFields = QStringList{Key.isEmpty() ? Fields.value(0) : Key};

    // Takes widths, order and the like, as they now stand in the grid, into the designer before
    // RefreshGridColumns touches the columns. LoadGridDesign below lays them over the new result,
    // so a rerun keeps layout changes that were not saved yet.
    SaveGridDesign(FGridView, FDesigner);
    FQ->setConnection(FDesigner->Cnn());
    FQ->setSql(FQSql);
    FQ->setKeyFieldNames(FQKeyFields);
    FQ->open();
    // The field list comes from the opened query, so labels, pivot and columns are all handled
    // after open(). The grid gets the model once its columns match the result.
    PrettifyFieldLabels(FQSource.get());
    Pivot->setDataset(FQ->fields()); // the result's fields, for laying the pivot out
    RefreshGridColumns(FGridView);
    FGridView->setServerModel(FQ);
    LoadGridDesign(FGridView, FDesigner);
    PrettifyColumnCaptions(FGridView);
    // Follows LoadGridDesign, so lookups are prepared for the columns as the layout left them.
    PrepareLookupColumns(FGridView, FDesigner);
    RemoveOrphanColumns(FGridView);
    BindColumnProperties();
    // Drops the pointers of columns this run removed, while selected columns that are still there
    // stay selected.
    FSelectedCells.removeIf([this](grid::GridColumn* C) { return !FGridView->columns().all().contains(C); });
}

void TfrmDesign::FreeAll()
{
    FDestroying = true;
    // Cleared before the view and the pivot, so a change handler set off by emptying them finds no
    // designer to write to.
    FDesigner = nullptr;
    FreeView();
    Pivot->loadDesign({});
    // Unlike in the destructor, the frame lives on and can be loaded again.
    FDestroying = false;
    UpdateActions();
}

// ---- editors -------------------------------------------------------------------------

void TfrmDesign::FMemoChange()
{
    // The designer follows every keystroke, but the query does not: the grid shows the old result
    // until the next ExecuteQuery.
    if (FDesigner) FDesigner->SetReportSql(FMemo->toPlainText());
    UpdateActions();
}

void TfrmDesign::txtReportTitlePropertiesChange()
{
    if (FDesigner) FDesigner->SetReportCaption(txtReportTitle->text());
    UpdateActions();
}

void TfrmDesign::cbKeyFieldsPropertiesChange()
{
    // Stored as typed, without checking it against the result. ExecuteQuery does that when it
    // picks the key for the model.
    if (FDesigner) FDesigner->SetKeyFields(cbKeyFields->currentText());
    UpdateActions();
}

void TfrmDesign::cxGrid1Enter()
{
    // Layout changes made by mouse are not tracked one by one, so entering the grid is taken as a
    // change and enables saving.
    MarkChanged();
}

void TfrmDesign::txtReportIdPropertiesButtonClick()
{
    // Puts a complete call on the clipboard, ShowReport('<id>'), not just the id.
    QGuiApplication::clipboard()->setText(QStringLiteral("ShowReport('") + txtReportId->text() +
                                          QStringLiteral("')"));
    ShowMsg(QStringLiteral("Rapor Id bilgisi panoya kopyalandı."));
}

// ---- column actions --------------------------------------------------------------------

void TfrmDesign::AExecuteQueryExecute()
{
    ExecuteQuery();
}

void TfrmDesign::AHideAllColumnsExecute()
{
    SetAllColumnsVisible(FGridView, false);
}

void TfrmDesign::AShowAllColumnsExecute()
{
    SetAllColumnsVisible(FGridView, true);
}

void TfrmDesign::FocusColumnAt(int Index)
{
    // An index outside the columns is ignored, so the callers may pass one step beyond the last
    // column.
    if (!FGridView || Index < 0 || Index >= FGridView->columns().count()) return;
    FGridView->setFocusedColumn(FGridView->columns().at(Index));
    UpdateActions();
}

void TfrmDesign::AFocusPreColumnExecute()
{
    grid::GridColumn* Focused = FGridView ? FGridView->focusedColumn() : nullptr;
    if (Focused && Focused->index() > 0) FocusColumnAt(Focused->index() - 1);
}

void TfrmDesign::AFocusNextColumnExecute()
{
    grid::GridColumn* Focused = FGridView ? FGridView->focusedColumn() : nullptr;
    // With no column focused it starts at the first one. With five columns and the last focused,
    // index 5 is asked for and nothing moves.
    FocusColumnAt(Focused ? Focused->index() + 1 : 0);
}

void TfrmDesign::AMoveColumnLeftExecute()
{
    grid::GridColumn* Focused = FGridView ? FGridView->focusedColumn() : nullptr;
    if (!Focused || Focused->index() == 0) return;
    FGridView->columns().move(Focused, Focused->index() - 1);
    // Moving changes the column's index, not the object, so the same pointer is focused again and
    // repeated moves carry the same column along.
    FGridView->setFocusedColumn(Focused);
}

void TfrmDesign::AMoveColumnRightExecute()
{
    grid::GridColumn* Focused = FGridView ? FGridView->focusedColumn() : nullptr;
    // The last column has index count - 1, for example 4 of 5, and cannot go further right.
    if (!Focused || Focused->index() >= FGridView->columns().count() - 1) return;
    FGridView->columns().move(Focused, Focused->index() + 1);
    FGridView->setFocusedColumn(Focused);
}

void TfrmDesign::ABestFitAllColumnsExecute()
{
    if (!FGridView) return;
    FGridView->bestFit();
    // The new widths are part of the layout, so the report counts as changed.
    MarkChanged();
}

void TfrmDesign::AResetColumnsExecute()
{
    if (!FDesigner) return;
    // Emptied before the columns its pointers refer to.
    FSelectedCells.clear();
    // Both the grid's columns and the stored design must go. ExecuteQuery first saves the grid
    // into the designer and then loads the design again, so either one left over would bring the
    // old layout back.
    if (FGridView) FGridView->columns().clear();
    FDesigner->FDefaultValues.clear();
    FDesigner->FDefaultValues2.clear();
    FDesigner->GridDesign().clear();
    FDesigner->SummaryItems.clear();
    ExecuteQuery();
}

void TfrmDesign::ASqlWizardExecute()
{
    if (!FDesigner || !FDesigner->Cnn()) return;
    // Stays empty when the wizard delivers nothing, and the memo then keeps its text.
    QString Sql;
    TFReportingTableWizard::ShowWizard(FDesigner->Cnn(), Sql);
    if (!Sql.isEmpty()) FMemo->setPlainText(Sql); // its carriage returns become lines
    // Taken from the memo, not from Sql, so the designer gets the text with the memo's line
    // breaks.
    FDesigner->SetReportSql(FMemo->toPlainText());
}

// ---- saving ----------------------------------------------------------------------------

void TfrmDesign::ASaveReportExecute()
{
    if (!FDesigner) return;
    // The layout and page settings are gathered into the designer first, because SaveReport is
    // called on the designer and knows nothing of the widgets here.
    SaveGridDesign(FGridView, FDesigner);
    try {
        FDesigner->PreviewDesign() = fReportToolDM().CompPrinterLink1->pageSettings().toBytes();
    } catch (const std::exception&) {
        // the page settings stay as they were
    }
    FDesigner->SaveReport();
    // Comes after the save so that the actions show the designer's new state. OnReportSaved is
    // optional and is not reached when saving throws.
    UpdateActions();
    if (OnReportSaved) OnReportSaved(FDesigner);
}

// ---- copying a layout between reports ----------------------------------------------------

void TfrmDesign::popContentPopup()
{
    mnuYapistir->setEnabled(FDesigner && QGuiApplication::clipboard()->text().startsWith(CopyReportPrefix));
}

void TfrmDesign::mnuKopyalaClick()
{
    if (FDesigner)
        QGuiApplication::clipboard()->setText(CopyReportPrefix + db::guidText(FDesigner->ReportId()));
}

void TfrmDesign::mnuYapistirClick()
{
    const QString Text = QGuiApplication::clipboard()->text();
    if (!FDesigner || !FGridView || !Text.startsWith(CopyReportPrefix)) return;
    // A temporary designer on the same connections and database name loads the copied report. Just
    // its grid design is applied to this view; the SQL, title and key of the current report stay.
    TKrvReportDesigner Source;
    Source.SetCnn(FDesigner->Cnn());
    Source.SetCnnList(FDesigner->CnnList());
    Source.FDBName = FDesigner->FDBName;
    // What follows the prefix is the id, as mnuKopyalaClick wrote it.
    Source.LoadReport(Text.mid(CopyReportPrefix.size()), false);
    LoadGridDesign(FGridView, &Source);
    RemoveOrphanColumns(FGridView);
    // The summaries now in the view came from the other report, so the designer's list has to be
    // rebuilt to agree with them.
    TakeSummaryItemsFromView();
    MarkChanged();
}

void TfrmDesign::TakeSummaryItemsFromView()
{
    // Needs both a designer and a view, which the caller has checked. The list is emptied first
    // and then filled by visiting every column at every summary position, so no entry of the old
    // layout survives.
    FDesigner->SummaryItems.clear();
    for (grid::GridColumn* Column : FGridView->columns().all())
        for (int Position = 0; Position < grid::SummaryPositionCount; ++Position)
            ApplySummary(Column, Position);
}

// ---- report-engine layout ----------------------------------------------------------------

void TfrmDesign::CreateFRLayout(int Kind)
{
    if (!FDesigner) return;
    // The data module builds the layout from this view, so it must be set before the call. Kind is
    // 0 for the laser format and 1 for dot matrix.
    fReportToolDM().DBG = FGridView;
    fReportToolDM().ACreateFRDesingExecute(FDesigner, Kind, true);
    // The design's size may have changed, and with it which of the create, open and clear actions
    // apply.
    UpdateActions();
}

void TfrmDesign::ACreateFRDesingExecute()
{
    CreateFRLayout(0);
}

void TfrmDesign::ACreateFRDesingDMExecute()
{
    CreateFRLayout(1);
}

void TfrmDesign::ADesignFRExecute()
{
    // There is nothing to open without a stored design; the create actions make the first one.
    if (!FDesigner || FDesigner->FastReportDesign().isEmpty()) return;
    TfReportToolDM& DM = fReportToolDM();
    DM.SetReportDesign(FDesigner);
    FDesigner->LoadFRDesign(*DM.frx);
    DM.OpenDesigner(*DM.frx);
    UpdateActions();
}

void TfrmDesign::AShowAsFRExecute()
{
    if (!FDesigner) return;
    TfReportToolDM& DM = fReportToolDM();
    FDesigner->PrepareAdoQuery();
    // A stored design of more than MinimumDesignSize bytes is loaded. Otherwise a laser layout is
    // built from the current grid, and both ways end in the same report object, which is then
    // shown.
    if (FDesigner->FastReportDesign().size() > MinimumDesignSize) {
        FDesigner->LoadFRDesign(*DM.frx);
    } else {
        DM.DBG = FGridView;
        DM.ACreateFRDesingExecute(FDesigner, 0, false);
    }
    // The member may have been emptied by its user, in which case the report is prepared up to
    // here but not shown.
    if (ShowPreparedReport) ShowPreparedReport(*DM.frx);
}

void TfrmDesign::AClearFRDesignExecute()
{
    if (!FDesigner || FDesigner->FastReportDesign().isEmpty()) return;
    if (!Confirm(QStringLiteral("Rapor tasarımını silmek istediğinizden emin misiniz ?"))) return;
    FDesigner->FastReportDesign().clear();
    // Clearing only changes the designer in memory. Marking it enables the save, and the refreshed
    // actions allow a new layout to be created.
    MarkChanged();
}

void TfrmDesign::APageSetupExecute()
{
    grid::GridPrintLink* Link = fReportToolDM().CompPrinterLink1;
    grid::PageSetupDialog Dialog(Link->pageSettings(), this);
    if (Dialog.exec() != QDialog::Accepted) return;
    // Cancelling leaves the link untouched. Accepted settings live in the shared link until
    // ASaveReportExecute copies them into the designer's PreviewDesign.
    Link->setPageSettings(Dialog.settings());
    MarkChanged();
}

void TfrmDesign::AShowGridPreviewExecute()
{
    if (!FGridView) return;
    grid::GridPrintLink* Link = fReportToolDM().CompPrinterLink1;
    // The link is shared, so it is pointed at this view before every preview. The heading is taken
    // from the title box as it stands, saved or not.
    Link->setView(FGridView);
    Link->pageSettings().title = txtReportTitle->text();
    Link->preview(this);
}

// ---- server, import, running, copying ------------------------------------------------------

void TfrmDesign::ASaveToServerExecute()
{
    if (FDesigner) FDesigner->SaveReportToMerozServer();
}

void TfrmDesign::AUpdateFromServerExecute()
{
    if (!FDesigner) return;
    if (!FDesigner->isThereServerCopy()) ShowError(QStringLiteral("Sunucuda kopyası bulunamadı!"));
    // The view still shows the old definition, so it is dropped before the designer's contents are
    // replaced. Load builds a new one at the end.
    FreeView();
    {
        // The standard reports' database for this load only.
        db::Connection* Cnn = FDesigner->Cnn();
        db::Connection* CnnList = FDesigner->CnnList();
        const QString DBName = FDesigner->FDBName;
        // Restores the connections and the database name even when LoadReport throws; otherwise
        // later saves would go on using the standard reports' database.
        const auto restore = qScopeGuard([&] {
            FDesigner->SetCnn(Cnn);
            FDesigner->SetCnnList(CnnList);
            FDesigner->FDBName = DBName;
        });
        FDesigner->SetCnn(FSDM->dbKORVANA);
        FDesigner->SetCnnList(FSDM->dbKORVANA);
        FDesigner->FDBName = QStringLiteral("STD_REPORTS");
        FDesigner->LoadReport(db::guidText(FDesigner->ReportId()), false);
    }
    FDesigner->SetNew(false);
    // The fetched definition is so far only in memory, so it is marked as changed and ASaveReport
    // is enabled once Load has refreshed the actions.
    FDesigner->SetDesigned(true);
    Load(FDesigner);
}

void TfrmDesign::AOpenRprExecute()
{
    if (!FDesigner) return;
    std::unique_ptr<TKrvReportDesigner> Imported = TKrvReportDesigner::CreateNewReportFromRprFile(
        FDesigner->Aktif_Modul, QString(), db::guidText(FDesigner->MasterGuid()));
    // No designer means nothing was imported, and the current report stays loaded.
    if (!Imported) return;
    // The imported report takes over the current connections, since Load runs its SQL through them
    // at once.
    Imported->SetCnn(FDesigner->Cnn());
    Imported->SetCnnList(FDesigner->CnnList());
    Imported->FDBName = FDesigner->FDBName;
    // FDesigner may point at the report imported before this one. Holding it in Previous keeps it
    // alive until Load has switched to the new designer and freed the old view; it is deleted when
    // this method returns.
    const std::unique_ptr<TKrvReportDesigner> Previous = std::move(FImported);
    FImported = std::move(Imported);
    Load(FImported.get());
}

void TfrmDesign::AShowReportExecute()
{
    if (!FDesigner) return;
    // Passes the id and the connections, not the texts on this frame.
    ShowReportById(db::guidText(FDesigner->ReportId()), FDesigner->Cnn(), FDesigner->CnnList());
}

QString TfrmDesign::CloneReportSql(const QString& NewGuid, const QString& Title) const
{
    // Needs a designer with a CnnList, as both are dereferenced unchecked; ACloneReportExecute
    // tests them first. Only the statement is built here, and the caller executes it.
    return CloneReportStatement(
        ReportToolTable(*FDesigner->CnnList(), FDatabaseName, QStringLiteral("RT_REPORTS")), NewGuid, Title,
        db::guidText(FDesigner->ReportId()));
}

void TfrmDesign::ACloneReportExecute()
{
    if (!FDesigner || !FDesigner->CnnList()) return;
    const std::optional<QString> Title =
        ui::uiServices().inputText(Translate(QStringLiteral("Rapor Çoğalt")),
                                   Translate(QStringLiteral("Yani oluşacak rapor için başlık yazınız")),
                                   QStringLiteral("Kopyası - ") + FDesigner->ReportCaption());
    // No value means the prompt was cancelled. An empty title is still a value and goes on.
    if (!Title) return;
    // The copy is made in the database under a new id. The frame stays on the original report, and
    // edits not yet saved are not handed to the statement, apart from the title suggested above.
    FDesigner->CnnList()->execute(CloneReportSql(db::newGuidText(), *Title));
    ShowMsg(QStringLiteral("Kopya rapor oluşturuldu!"));
}
