/*
 * Runs one report definition and shows its rows in a grid, next to pivot, engine preview and
 * spreadsheet pages. ShowReport creates the window, and Run prepares definition, filter, SQL and
 * view before OpenReportData fetches. FFinalSql holds the base SQL. The grid's rows come from the
 * model Q when the definition names key fields, otherwise from the dataset QAdo, whose before-open
 * hook adds the grid's own filter and order. The pivot and engine pages open QAdo in both modes.
 * FOpening holds back reopening while a load is being set up, and FBusy blocks refresh, redesign
 * and closing.
 */
#include "reporting/tool/ui/ReportingToolPreview.h"

#include "core/messages/MessageDialogs.h"
#include "core/messages/Translate.h"
#include "forms/base/FormFactory.h"
#include "platform/db/Connection.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/grid/filter/CriteriaSql.h"
#include "platform/grid/model/ServerModeModel.h"
#include "platform/grid/print/GridPrintLink.h"
#include "platform/grid/view/GridNavigator.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/report/model/Report.h"
#include "platform/report/preview/PreviewWidget.h"
#include "platform/ui/GuardedHandler.h"
#include "platform/ui/RibbonBar.h"
#include "reporting/tool/definition/ReportToolDM.h"
#include "reporting/tool/definition/ReportingGridSql.h"
#include "reporting/tool/ui/FrameFilter.h"
#include "reporting/tool/ui/ReportGridHelpers.h"
#include "reporting/tool/ui/ReportingToolFilter.h"
#include "reporting/tool/ui/ReportingToolMain.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

bool ShowsGridTab(TKrvReportTypes Type)
{
    return Type == TKrvReportTypes::tkrvRTGrid || Type == TKrvReportTypes::tkrvRTGridPre;
}

// These kinds start on the engine tab, and Run produces their output only after the window is
// shown. The Excel kind matches neither this test nor ShowsGridTab, so it leaves the tab alone.
bool ShowsEngineTab(TKrvReportTypes Type)
{
    return Type == TKrvReportTypes::tkrvRTCustom || Type == TKrvReportTypes::tkrvRTDynLaser ||
           Type == TKrvReportTypes::tkrvRTDynDotMatrix;
}

// The grid print preview and the Excel export close the window again.
bool ShowsWindow(TKrvReportTypes Type)
{
    return Type != TKrvReportTypes::tkrvRTGridPre && Type != TKrvReportTypes::tkrvRTExcel;
}

} // namespace

TFReportingToolPreview::TFReportingToolPreview(QWidget* Owner) : TFormML(Owner)
{
    setObjectName(QStringLiteral("FReportingToolPreview"));
    setWindowFlag(Qt::Window);
    resize(1100, 720);
    FQAdo = std::make_unique<db::Dataset>(QStringLiteral("QAdo"));
    QAdo = FQAdo.get();
    // The SQL is rebuilt at each opening, so changing FFinalSql, FGridFilter or FGridOrder takes
    // effect only once QAdo is closed and opened again.
    QAdo->events.beforeOpen = [this](db::Dataset& Query) { Query.setSql(AdoQuerySql()); };
    QAdo->events.fetchProgress = [this](db::Dataset&, int Fetched) { QAdoFetchProgress(Fetched); };
    QAdo->events.fetchComplete = [this](db::Dataset&, db::FetchEnd) { QAdoFetchComplete(); };
    CreateComponents();
}

TFReportingToolPreview::~TFReportingToolPreview()
{
    // Teardown order matters: the preview stops first, then the model goes before its view, and
    // the filter frame, which was prepared from the definition, goes before the definition itself.
    CancelPreview();
    if (Q) {
        // The model reads the view's columns: it goes first.
        FGridView->setServerModel(nullptr);
        delete Q;
        Q = nullptr;
    }
    FreeGridView(FGridView);
    ReleaseFilter();
    FOwnDesigner.reset();
}

TFReportingToolPreview* TFReportingToolPreview::ShowReport(TKrvReportDesigner* ADesigner, TfrmFilter* AFilter,
                                                           TKrvReportTypes AType, bool AReload)
{
    if (!ADesigner) return nullptr;
    fReportToolDM();
    auto* Form = CreateForm<TFReportingToolPreview>();
    Form->setAttribute(Qt::WA_DeleteOnClose);
    // Run can close the form, which has WA_DeleteOnClose, so the handler below tests this guarded
    // pointer instead of trusting the raw one.
    QPointer<TFReportingToolPreview> Alive(Form);
    try {
        Form->Run(ADesigner, AFilter, AType, AReload);
    } catch (...) {
        // The window stays as far as it was built; one that is never shown goes.
        if (Alive && ShowsWindow(AType)) {
            // Run may have failed before FDesigner was set; the title is then left empty.
            Alive->setWindowTitle(Alive->FDesigner ? Alive->FDesigner->ReportCaption() : QString());
            Alive->show();
        } else if (Alive) {
            Alive->close();
        }
        throw;
    }
    return ShowsWindow(AType) ? Alive.data() : nullptr;
}

void TFReportingToolPreview::Run(TKrvReportDesigner* ADesigner, TfrmFilter* AFilter, TKrvReportTypes AType,
                                 bool AReload)
{
    // The tab is chosen while FDesigner is still null, so a PCChange raised here stops at its own
    // check and opens no data.
    if (ShowsGridTab(AType)) Ribbon->setCurrentIndex(pgGrid);
    if (ShowsEngineTab(AType)) Ribbon->setCurrentIndex(pgFastReport);
    FOrgDesigner = ADesigner;
    if (AReload) {
        // The caller keeps ADesigner on this path. The window works on its own copy, while
        // FOrgDesigner still points at the source, whose SQL the server mode reads in
        // CreateResultView.
        FOwnDesigner = std::make_unique<TKrvReportDesigner>();
        FOwnDesigner->CopyFrom(*ADesigner);
        FDesigner = FOwnDesigner.get();
        ReleaseFilter();
        FFilter = std::make_unique<TfrmFilter>();
        FFilter->hide();
        FFilter->PrepareFilter(FDesigner);
        FFilter->AssingSettings(AFilter);
    } else {
        // Ownership passes to the window here: ADesigner is freed with it, so the caller must not
        // delete it or hand it to a second window this way.
        FOwnDesigner.reset(ADesigner);
        FDesigner = ADesigner;
        FOrgDesigner = ADesigner;
        SetFilter(AFilter);
    }
    edGridTitle->setText(FDesigner->ReportCaption());
    edExcelTitle->setText(FDesigner->ReportCaption());
    // The connection has to be set before the first opening, because AdoQuerySql takes the SQL
    // dialect from it.
    QAdo->setConnection(FDesigner->Cnn());
    FDesigner->SetAdoQuery(QAdo);
    FDesigner->SetFrxPreviewObject(frxPreview1);
    FDesigner->frxR()->setVariableCallback(&TfReportToolDM::frxGetValue);
    LoadPivotPage();

    CreateResultView();
    SetupGridView();
    RefreshGridColumns(FGridView);
    LoadGridDesign(FGridView, FDesigner);
    // The order is read from the view, so the saved design must be loaded first. CreateResultView
    // has already put the filtered SQL into FFinalSql, and this wraps the order around it.
    SetFinalSql(WrapSqlWithOrder(FFinalSql, GetGridOrderBy(FGridView), FDesigner->Cnn()->dialect()));
    UpdateActions();
    OpenReportData();
    LoadPageDesign(CompPrinter, FDesigner);
    setWindowTitle(FDesigner->ReportCaption());
    UpdateViewActions();

    switch (AType) {
    case TKrvReportTypes::tkrvRTGridPre:
        // The output runs without the window ever being shown; close() then lets WA_DeleteOnClose
        // free it, which is why ShowReport returns null for this kind.
        OnizleExecute();
        close();
        return;
    case TKrvReportTypes::tkrvRTExcel:
        ExcelExecute();
        close();
        return;
    default:
        show();
        break;
    }
    // Engine outputs come after show(), with the data already opened by OpenReportData.
    if (AType == TKrvReportTypes::tkrvRTCustom) OzelTasarimExecute();
    if (AType == TKrvReportTypes::tkrvRTDynLaser) DinamikLazerExecute();
    if (AType == TKrvReportTypes::tkrvRTDynDotMatrix) DinamikNoktaExecute();
}

// The macro is expanded when the SQL is assigned, not when it is opened. Reopening for a grid sort
// or filter therefore keeps the same date, while FiltreleExecute assigns fresh SQL and expands it
// again.
void TFReportingToolPreview::SetFinalSql(const QString& Value)
{
    FFinalSql = TKrvReportDesigner::ExpandBusinessDateMacro(Value);
}

void TFReportingToolPreview::ReleaseFilter()
{
    if (FFilter) FFilter->FreeAll();
    FFilter.reset();
}

// FDesigner must be set before this is called, since the frame is prepared from it. The settings
// are copied last, onto the prepared frame.
void TFReportingToolPreview::SetFilter(TfrmFilter* AFilter)
{
    ReleaseFilter();
    FFilter = std::make_unique<TfrmFilter>(this);
    FFilter->hide();
    FFilter->PrepareFilter(FDesigner);
    FFilter->AssingSettings(AFilter);
}

// Combines the base SQL with the grid's filter and order without changing FFinalSql, so either
// part can be replaced or cleared later. With no connection yet, the SQL Server dialect is used.
QString TFReportingToolPreview::AdoQuerySql() const
{
    const db::SqlDialect& Dialect =
        QAdo->connection() ? QAdo->connection()->dialect() : db::SqlDialect::sqlServer();
    return GridQuerySql(FFinalSql, FGridFilter, FGridOrder, Dialect);
}

// Q is created only in CreateResultView and kept until the destructor, so the mode does not change
// once the view is built.
bool TFReportingToolPreview::ServerMode() const
{
    return Q != nullptr;
}

// ---- the result view ---------------------------------------------------------------------

void TFReportingToolPreview::CreateResultView()
{
    // Key fields decide the mode. A value of blanks only, such as "  ", trims to empty and selects
    // the dataset route.
    if (!FDesigner->KeyFields().trimmed().isEmpty()) {
        SetFinalSql(WrapSqlWithFilter(FOrgDesigner->GetSql(), FFilter.get()));
        FGridView = CreateServerModeView(cxGrid1);
        // The model refers to the view's columns, so the view has to exist before it and must
        // outlive it.
        Q = new grid::ServerModeModel(&FGridView->columns(), this);
        Q->setConnection(FDesigner->Cnn());
        FGridView->setDataSource(new db::DataSource(Q->fields(), FGridView));
        // The queued connection delivers the error from the event loop, so the message dialog does
        // not open in the middle of the model's load.
        connect(Q, &grid::ServerModeModel::loadError, this,
                ui::guarded(this, &TFReportingToolPreview::ServerLoadError), Qt::QueuedConnection);
        return;
    }
    SetFinalSql(WrapSqlWithFilter(FDesigner->GetSql(), FFilter.get()));
    FGridView = CreateDBTableView(cxGrid1, QAdo);
    dsAdo = FGridView->dataSource();
}

void TFReportingToolPreview::SetupGridView()
{
    FGridView->setWindowTitle(FDesigner->ReportCaption());
    cxGrid1->layout()->addWidget(FGridView);
    FGridView->show();
    FGridView->setNavigatorVisible(true);
    grid::GridNavigator* Navigator = FGridView->navigator();
    for (grid::NavigatorButton Hidden :
         {grid::NavigatorButton::Delete, grid::NavigatorButton::Edit, grid::NavigatorButton::Post,
          grid::NavigatorButton::Cancel, grid::NavigatorButton::SaveBookmark,
          grid::NavigatorButton::GotoBookmark, grid::NavigatorButton::Insert, grid::NavigatorButton::Append})
        Navigator->setButtonVisible(int(Hidden), false);
    Navigator->setInfoPanelVisible(true);
    Navigator->setInfoTemplate(QStringLiteral("[RecordIndex] / [RecordCount]"));
    FGridView->setFilterRowVisible(true);
    FGridView->setIncrementalSearch(true);
    FGridView->setEditing(false);
    FGridView->setInserting(false);
    FGridView->setDeleting(false);
    FGridView->setColumnCustomization(grid::ColumnCustomization::WithReordering);
    connect(FGridView, &grid::GridTableView::customizationPopupShowing, this,
            ui::guarded(this, &TFReportingToolPreview::SyncCustomizationCaptions));
    FGridView->setMultiSelect(true);
    FGridView->setFooterVisible(true);
    FGridView->setGroupByBoxVisible(false);
    FGridView->setCellAutoHeight(true);
    FGridView->tableView()->setShowGrid(false);
    // Only the dataset route translates grid filters and sorts into SQL; in server mode these two
    // handlers are not connected.
    if (ServerMode()) return;
    connect(
        FGridView, &grid::GridTableView::filterAboutToChange, this,
        ui::guarded([this](const grid::FilterCriteria& Criteria, const QString& Text, bool* ApplyLocally) {
            // In grid mode the query does the filtering, so the grid is told not to filter the
            // fetched rows as well. Outside grid mode the flag is left alone and GridFilterToSql
            // merely clears FGridFilter.
            if (FGridView->gridMode()) *ApplyLocally = false;
            GridFilterToSql(Criteria, Text);
        }));
    connect(FGridView, &grid::GridTableView::sortingChanged, this,
            ui::guarded([this] { GridSortToOrder(); }));
}

void TFReportingToolPreview::OpenReportData()
{
    if (!FGridView) return;
    RefreshGridColumns(FGridView);
    LoadGridDesign(FGridView, FDesigner);
    FGridView->setWindowTitle(FDesigner->ReportCaption());
    // The field list is needed before opening: it supplies the key field in server mode, and
    // GridSortToOrder uses it to build the order text.
    FResultFields = GetSqlFieldList(FFinalSql, FDesigner->Cnn());
    if (ServerMode()) {
        Q->close();
        Q->setKeyFieldNames({KeyFieldFor(FResultFields)});
        OpenQ();
        AddServerModeColumns();
        // The design is loaded a second time because AddServerModeColumns has just refreshed the
        // columns from the opened model.
        LoadGridDesign(FGridView, FDesigner);
    } else {
        // The mode's filter and sort handlers only note their SQL here.
        FOpening = true;
        // Each call flips the grid mode: if it was on, it goes off, and the next call turns it on
        // again. A definition with summary items stays off.
        if (FGridView->gridMode() || !FDesigner->SummaryItems.isEmpty()) {
            // All rows: the grid filters, sorts and sums them itself.
            FGridView->setGridMode(false);
            FGridFilter.clear();
            FGridOrder.clear();
        } else {
            FGridView->setGridMode(true);
            // Must follow setGridMode(true), since GridSortToOrder returns at once outside grid
            // mode. It picks up the sort that the loaded design put on the columns.
            GridSortToOrder();
        }
        FOpening = false;
        QAdo->close();
        OpenQAdo();
        RefreshGridColumns(FGridView);
    }
    ApplySummaryItems(FGridView, FDesigner);
    PrepareLookupColumns(FGridView, FDesigner);
    ApplyColumnRules();
    UpdateActions();
}

// KeyFields when the result has it, else the result's first field.
QString TFReportingToolPreview::KeyFieldFor(const QStringList& FieldList) const
{
    // For fields ID and NAME with no match for KeyFields, the result is "ID". An empty field list
    // gives an empty string rather than an error.
    const QString Key = MatchingFieldName(FieldList, FDesigner->KeyFields());
    return Key.isEmpty() ? FieldList.value(0) : Key;
}

void TFReportingToolPreview::SyncCustomizationCaptions(grid::ColumnCustomizationPopup* APopup)
{
    SetCustomizationCaptions(FGridView, APopup);
}

void TFReportingToolPreview::AddServerModeColumns()
{
    RefreshGridColumns(FGridView);
    FGridView->setServerModel(Q);
}

void TFReportingToolPreview::ApplyColumnRules()
{
    db::Dataset* Data = FGridView->dataset();
    for (grid::GridColumn* Column : FGridView->columns().all()) {
        const db::Field* Field = Data ? Data->findField(Column->fieldName()) : nullptr;
        if (Column->editor().kind == grid::EditorKind::CheckBox) {
            // Never grayed; a null value shows as not ticked.
            grid::EditorSettings Editor = Column->editor();
            // The tick values must match the column's data: an integer field uses 1 and 0,
            // anything else true and false. A column without a known field also gets true and
            // false.
            const bool Integer = Field && db::isIntegerKind(Field->kind());
            Editor.checkedValue = Integer ? QVariant(1) : QVariant(true);
            Editor.uncheckedValue = Integer ? QVariant(0) : QVariant(false);
            Column->setEditor(Editor);
        }
        Column->setCaption(Translate(Column->caption()));
    }
}

void TFReportingToolPreview::OpenQ()
{
    Q->setSql(FFinalSql);
    // Cleared for each opening, so ServerLoadError can show one dialog again; further failures in
    // the same opening reach only the status text.
    FServerErrorShown = false;
    Q->open();
}

// The rows come a chunk at a time while the window stays live; status panel
// 1 shows the fetch with its stop button until the last row came.
void TFReportingToolPreview::OpenQAdo()
{
    SBarProgress->show();
    // A range of 0 to 0 makes Qt show a busy indicator, as the total row count is not known during
    // the fetch.
    pbReport->setRange(0, 0);
    // If the opening throws, the guard still restores the progress panel and the actions; after
    // success it is dismissed and the fetch reports its own end.
    auto completeOnFailure = qScopeGuard([this] { QAdoFetchComplete(); });
    QAdo->openInChunks();
    completeOnFailure.dismiss();
    // A small result may arrive complete in the first chunk, leaving no running fetch, so the end
    // is handled here.
    if (!QAdo->isFetching()) QAdoFetchComplete();
    UpdateActions();
}

void TFReportingToolPreview::QAdoFetchProgress(int Fetched)
{
    pbReport->setValue(Fetched);
}

void TFReportingToolPreview::QAdoFetchComplete()
{
    // While FBusy is set the panel stays visible, so the end of a fetch does not hide it.
    if (!FBusy) SBarProgress->hide();
    pbReport->setRange(0, 100);
    pbReport->reset();
    UpdateActions();
}

// Outputs that need every row wait for the rest of a running fetch.
void TFReportingToolPreview::FetchRemainingRows()
{
    QAdo->finishFetch();
}

void TFReportingToolPreview::ReopenQAdo()
{
    // During OpenReportData the handlers have stored their SQL parts already, and the opening that
    // follows uses them.
    if (FOpening) return;
    CancelPreview();
    QAdo->close();
    OpenQAdo();
}

// A page that could not be fetched: its error once per opening.
void TFReportingToolPreview::ServerLoadError(const QString& Message)
{
    SBarText->setText(Message);
    if (FServerErrorShown) return;
    FServerErrorShown = true;
    ShowMsg(Message);
}

// ---- grid filter and sort as SQL ---------------------------------------------------------

void TFReportingToolPreview::GridSortToOrder()
{
    if (!FGridView || !FGridView->gridMode() || ServerMode()) return;
    FGridOrder.clear();
    const QString Order =
        GridSortOrderText(FGridView->columns(), FResultFields, QAdo->connection()->dialect());
    if (Order.isEmpty()) return;
    FGridOrder = Order;
    // On the first load QAdo is not active yet, so only the text is stored and OpenReportData does
    // the opening.
    if (QAdo->isActive()) ReopenQAdo();
}

void TFReportingToolPreview::GridFilterToSql(const grid::FilterCriteria& Criteria,
                                             const QString& NewFilterText)
{
    // Kept so that a filter that cannot be written as SQL can be undone; the next reopening then
    // still matches the rows on screen.
    const QString Previous = FGridFilter;
    FGridFilter.clear();
    if (!FGridView || !FGridView->gridMode() || ServerMode()) return;
    if (!NewFilterText.isEmpty() && Criteria.active) {
        // The fields' kinds decide how values are written.
        if (!QAdo->isActive()) OpenQAdo();
        try {
            FGridFilter = GridFilterSqlText(Criteria, *QAdo, QAdo->connection()->dialect());
        } catch (const grid::CriteriaSqlError& Error) {
            // The rows stay as they are.
            FGridFilter = Previous;
            ShowMsg(QString::fromUtf8(Error.what()));
            return;
        }
    }
    ReopenQAdo();
}

void TFReportingToolPreview::GridModExecute()
{
    if (ServerMode() || FBusy) return;
    // OpenReportData flips the grid mode itself, so calling it again is the whole switch.
    OpenReportData();
}

// ---- refresh and page change -------------------------------------------------------------

void TFReportingToolPreview::FiltreleExecute()
{
    if (FBusy || !FDesigner) return;
    if (!TFReportingToolFilter::ShowFilterForm(FFilter.get(), false)) return;
    const QString Sql = WrapSqlWithFilter(FDesigner->GetSql(), FFilter.get());
    // On the grid page in server mode only Q is reloaded; every other case goes through QAdo.
    if (PC->currentIndex() == pgGrid && ServerMode()) {
        Q->close();
        SetFinalSql(Sql);
        OpenQ();
        return;
    }
    CancelPreview();
    QAdo->close();
    SetFinalSql(Sql);
    OpenQAdo();
    if (PC->currentIndex() == pgFastReport) {
        // The old pages show the previous filter, so they are cleared before the selected output
        // runs again on the new rows.
        frxPreview1->clear();
        RunPressedOutput();
    }
}

void TFReportingToolPreview::PCChange(int Index)
{
    PC->setCurrentIndex(Index);
    SBarGridTools->setVisible(Index == pgGrid);
    UpdateActions();
    if (!FDesigner) return;
    if (Index == pgGrid && ServerMode()) {
        // Q is opened only if it is not active, so returning to the grid page does not reload it.
        if (!Q->isActive()) OpenQ();
        return;
    }
    if (Index == pgExcel) {
        LoadSpreadsheet(false);
        return;
    }
    if (!QAdo->isActive()) OpenQAdo();
    if (Index == pgPivot) return;
    // Pages that are already prepared are kept, so changing tabs does not run the report again.
    if (frxPreview1->hasPages()) return;
    // The size of the stored design picks the output: 10 or less runs the laser layout, 11 or more
    // the report's own design.
    if (FDesigner->FastReportDesign().size() <= 10)
        DinamikLazerExecute();
    else
        OzelTasarimExecute();
}

void TFReportingToolPreview::closeEvent(QCloseEvent* Event)
{
    // Closing would free the window because of WA_DeleteOnClose, so the request is refused while
    // an output is still working with it.
    if (FBusy) {
        Event->ignore();
        return;
    }
    TFormML::closeEvent(Event);
}

// ---- redesign ----------------------------------------------------------------------------

void TFReportingToolPreview::RedesignExecute()
{
    if (FBusy || !FDesigner || !TFReportingToolMain::ReportDesignAllowed()) return;
    TFReportingToolMain::DesignReport(FDesigner, QStringLiteral("DIVEROVIVI"));
    // Passing true makes the new window copy the definition and filter, which this window still
    // owns and frees after closing. If ShowReport throws, close() is not reached and this window
    // stays open.
    ShowReport(FDesigner, FFilter.get(), FDesigner->SelectedReportType, true);
    close();
}
