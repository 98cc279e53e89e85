// The standard list form's grids: the list, record-line and detail views,
// their data sources, the list's print link, the finders of the active
// page's grid and the list view's editor keys.
#include "forms/list/StdDev.h"
#include "platform/ui/GuardedHandler.h"

#include "core/data/DDSet.h"
#include "core/messages/SystemLanguage.h"
#include "forms/list/ListFormKeys.h"
#include "forms/list/ListFormViews.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/grid/print/GridPrintLink.h"
#include "platform/grid/view/GridFilterRow.h"
#include "platform/grid/view/GridNavigator.h"
#include "platform/grid/view/GridTableView.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A grid (the container GridName on Parent) holding one view that fills it; the view.
grid::GridTableView* newGrid(QWidget* Parent, const char* GridName, const char* ViewName)
{
    auto* holder = new QWidget(Parent);
    holder->setObjectName(QLatin1String(GridName));
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new grid::GridTableView(holder);
    view->setObjectName(QLatin1String(ViewName));
    layout->addWidget(view);
    return view;
}

TDDSet* dataSetOf(const grid::GridTableView* View)
{
    // Null for a missing view, a view without a dataset, or a dataset of another class, so callers
    // need one test only.
    return View ? dynamic_cast<TDDSet*>(View->dataset()) : nullptr;
}

// Dates of the detail view: days "dd.mm.yyyy", times "hh:nn".
void detailDateFormats(grid::GridTableView& View)
{
    const db::Dataset* dataSet = View.dataset();
    if (!dataSet) return;
    for (grid::GridColumn* column : View.columns().all()) {
        const db::Field* field = dataSet->findField(column->fieldName());
        // A column that already has a display format keeps it; only blank ones get a default.
        if (!field || !column->displayFormat().isEmpty()) continue;
        if (field->kind() == db::FieldKind::Date || field->kind() == db::FieldKind::DateTime)
            column->setDisplayFormat(QStringLiteral("dd.mm.yyyy"));
        else if (field->kind() == db::FieldKind::Time)
            column->setDisplayFormat(QStringLiteral("hh:nn"));
    }
}

} // namespace

// Builds the three pages' views and the objects bound to them. tDBG, the pages and Panel3 must
// exist beforehand, and the handlers that connect to DBG, RDBD, DBD or TabG can only be connected
// afterwards.
void TFStdDev::CreateGrids()
{
    dsDBG = new db::DataSource(tDBG.get(), this);
    dsDBG->setObjectName(QStringLiteral("dsDBG"));
    dsDBG->setAutoEdit(false);
    // Unlike dsDBG, this source starts without a dataset, so HasDataSource fails for any view
    // bound to it until one is set.
    dsDBD = new db::DataSource(this);
    dsDBD->setObjectName(QStringLiteral("dsDBD"));

    QVBoxLayout* list = PageLayout(TSG);
    DBG = newGrid(TSG, "cxStdGrid", "DBG");
    cxStdGrid = DBG->parentWidget();
    DBG->setDataSource(dsDBG);
    // In grid mode the list does not load all its records; AAltBilgiExecute and AHizliModExecute
    // switch it off when they need every row.
    DBG->setGridMode(true);
    DBG->setEditing(false);
    DBG->setInserting(false);
    DBG->setDeleting(false);
    DBG->setMultiSelect(true);
    DBG->setFilterRowVisible(true);
    DBG->setFilterRowInfoText(QStringLiteral("Filtrelemek için burayi kullaniniz"));
    // Each applied filter on this view runs the SELECT again, so it waits for Enter instead of
    // following every keystroke. The record-line grid below applies its filter at once.
    DBG->setFilterRowApply(grid::FilterRowApply::OnEnter);
    DBG->setNewItemRowText(QStringLiteral("Yeni bir kayıt eklemek için buraya basınız"));
    DBG->setColumnAutoWidth(true);
    DBG->setNoDataText(QStringLiteral("<Listelenecek Kayit Yok>"));
    DBG->setNavigatorVisible(true);
    DBG->navigator()->setInfoPanelVisible(true);
    DBG->setGroupByBoxVisible(false);
    DBG->setGroupFooterMode(grid::GroupFooterMode::Always);
    list->addWidget(cxStdGrid, 1);
    TabG = new QTabBar(TSG);
    TabG->setObjectName(QStringLiteral("TabG"));
    // Stays hidden until ShowFilterTabs has captions to put on it.
    TabG->hide();
    list->addWidget(TabG);
    GBAlt = new QWidget(TSG);
    GBAlt->setObjectName(QStringLiteral("GBAlt"));
    LCount = new QLabel(GBAlt);
    LCount->setObjectName(QStringLiteral("LCount"));
    LCount->setToolTip(QStringLiteral("Tüm Kayitlar Için % Yazip Filitreleyiniz..."));
    GBAlt->hide();
    list->addWidget(GBAlt);

    QVBoxLayout* record = PageLayout(TSR);
    record->addWidget(Panel3, 1);
    RDBD = newGrid(TSR, "cxStdRGrid", "RDBD");
    cxStdRGrid = RDBD->parentWidget();
    RDBD->setNavigatorVisible(true);
    RDBD->navigator()->setInfoPanelVisible(true);
    RDBD->navigator()->setInfoTemplate(QStringLiteral("[RecordIndex] /  [RecordCount]"));
    RDBD->setFilterRowVisible(true);
    RDBD->setFilterRowInfoText(QStringLiteral("Aramak Için Buraya Yaziniz"));
    RDBD->setFilterRowApply(grid::FilterRowApply::Immediately);
    ZebraRows(*RDBD, QColor(230, 230, 230));
    // While this grid is hidden, AktifGridBul and AktifTblViewBul treat the list grid as the
    // active one on the record page.
    cxStdRGrid->hide();
    record->addWidget(cxStdRGrid, 1);

    QVBoxLayout* detail = PageLayout(TSD);
    DBD = newGrid(TSD, "cxStdDGrid", "DBD");
    cxStdDGrid = DBD->parentWidget();
    DBD->setGridMode(true);
    // Filtering here respects upper and lower case, and dates are compared without their time of
    // day.
    DBD->setFilterOptions({.caseInsensitive = false, .ignoreTimeOfDates = true});
    DBD->setNewItemRowText(QStringLiteral("Yeni Kayıt İçin Buraya Tıklayınız"));
    DBD->setNoDataText(QStringLiteral("Kayıt Yok"));
    // Records grouped by a date column fall into one group per year.
    DBD->grouping()->setDateGroupFormat(QStringLiteral("yyyy"));
    detail->addWidget(cxStdDGrid, 1);

    // A plain object that owns the print link; as a child of the form it takes the link with it
    // when the form goes.
    dxStdPrinter = new QObject(this);
    dxStdPrinter->setObjectName(QStringLiteral("dxStdPrinter"));
    dxStdCPLink1 = new grid::GridPrintLink(DBG, dxStdPrinter);
    dxStdCPLink1->setObjectName(QStringLiteral("dxStdCPLink1"));
    grid::PageSettings& page = dxStdCPLink1->pageSettings();
    page.landscape = true;
    page.shrinkToWidth = true;
    page.marginLeft = page.marginTop = page.marginRight = page.marginBottom = 12.7;
    page.headerDistance = page.footerDistance = 5.08;
    ApplyPrintTexts();

    connect(DBG, &grid::GridTableView::editKeyDown, this,
            ui::guarded([this](grid::GridColumn* column, QKeyEvent* event, bool inFilterRow, grid::EditorKind,
                               bool* handled) { DBGEditKeyDown(column, event, inFilterRow, *handled); }));
    // Connected for the list view only; moving through the other two grids does not reach
    // DBGFocusedRecordChanged.
    connect(DBG, &grid::GridTableView::focusedRecordChanged, this,
            ui::guarded([this] { DBGFocusedRecordChanged(); }));
}

// Turkish page texts on a Turkish system, the English ones otherwise.
void TFStdDev::ApplyPrintTexts()
{
    grid::PageSettings& page = dxStdCPLink1->pageSettings();
    if (IsTurkishSystem()) {
        page.footerTexts[2] = QStringLiteral("[Sayfa #] / [Toplam Sayfalar]");
        page.headerTexts[2] = QStringLiteral("[Tarih Yazdırma]\n[Saat Yazdırma]");
    } else {
        page.footerTexts[2] = QStringLiteral("[Page #] / [Total Pages]");
        page.headerTexts[2] = QStringLiteral("[Date Printed]\n[Saat Yazdırma]");
    }
}

TDDSet* TFStdDev::ListViewDataSet() const
{
    // The dataset bound to the view wins over tDBG, so filtering and sorting follow the view when
    // it is given another dataset.
    if (TDDSet* bound = dataSetOf(DBG)) return bound;
    return tDBG.get();
}

QList<grid::GridTableView*> TFStdDev::ExistingViews() const
{
    QList<grid::GridTableView*> views;
    // Missing views are left out, so callers can use each entry without testing it.
    for (grid::GridTableView* view : {DBG, RDBD.data(), DBD.data()})
        if (view) views << view;
    return views;
}

bool TFStdDev::HasDataSource(const grid::GridTableView* View)
{
    // Checks the whole chain from view to dataset, which lets LoadViewLayout dereference the
    // dataset right after it.
    return View && View->dataSource() && View->dataSource()->dataset();
}

// A view without columns gets one per field of its open dataset.
void TFStdDev::EnsureViewColumns(grid::GridTableView* View)
{
    // Columns that exist already are never added to or rebuilt, which makes repeated calls
    // harmless.
    if (!View || !View->columns().isEmpty()) return;
    View->createColumnsForFields();
    // Runs only when the detail columns have just been made.
    if (View == DBD) detailDateFormats(*View);
}

void TFStdDev::AktifGridBul()
{
    // Cleared first, so that a page other than these three leaves no grid from an earlier page
    // active.
    AktifGrid = nullptr;
    if (OnListPage())
        AktifGrid = cxStdGrid;
    else if (OnRecordPage())
        AktifGrid = cxStdRGrid && cxStdRGrid->isVisible() ? cxStdRGrid.data() : cxStdGrid;
    else if (OnDetailPage())
        AktifGrid = cxStdDGrid;
}

void TFStdDev::AktifTblViewBul()
{
    AktifTblView = nullptr;
    if (OnListPage())
        AktifTblView = DBG;
    else if (OnRecordPage())
        AktifTblView = cxStdRGrid && cxStdRGrid->isVisible() ? RDBD.data() : DBG;
    else if (OnDetailPage())
        AktifTblView = DBD;
}

void TFStdDev::AktifTableBul()
{
    AktifTblViewBul();
    // The list view answers with tGrid, the dataset the filter code works on; any other view
    // answers with the dataset bound to it, or null when there is no view.
    AktifTable = AktifTblView == DBG ? tGrid : dataSetOf(AktifTblView);
}

// Filter-row dates step by a day with Up and Down; Enter posts a changed
// filter value; Enter in the last column of a row starts the next record.
void TFStdDev::DBGEditKeyDown(grid::GridColumn* Column, QKeyEvent* Event, bool InFilterRow, bool& Handled)
{
    const int key = Event->key();
    if (InFilterRow) {
        // Without a dataset or a matching field the column does not count as a date, and Up and
        // Down keep their normal meaning.
        const db::Field* field = tGrid ? tGrid->findField(Column->fieldName()) : nullptr;
        const bool date =
            field && (field->kind() == db::FieldKind::Date || field->kind() == db::FieldKind::DateTime);
        if (date && (key == Qt::Key_Down || key == Qt::Key_Up)) {
            const QDate typed =
                QDate::fromString(DBG->filterRowText(Column).trimmed(), QStringLiteral("dd.MM.yyyy"));
            // An empty or unreadable text counts from today, so Down gives tomorrow. From
            // 31.12.2024, Down gives 01.01.2025 and Up gives 30.12.2024.
            const QDate from = typed.isValid() ? typed : QDate::currentDate();
            DBG->setFilterRowText(
                Column, from.addDays(key == Qt::Key_Down ? 1 : -1).toString(QStringLiteral("dd.MM.yyyy")));
            Handled = true;
            return;
        }
        if (IsEnterKey(key)) {
            const auto* filterRow = DBG->findChild<grid::GridFilterRow*>();
            QLineEdit* editor = filterRow ? filterRow->editor(Column) : nullptr;
            // Qt sets the modified flag when the user types, not when setText fills the editor.
            // Clearing it after the value is posted lets a second Enter pass through unhandled
            // instead of applying the same filter again.
            if (editor && editor->isModified()) {
                DBG->setFilterRowText(Column, editor->text());
                editor->setModified(false);
                Handled = true;
            }
        }
        return;
    }
    const QList<grid::GridColumn*> visible = DBG->columns().visibleColumns();
    // A focused row below 0 is no data row, and Enter there starts no new record.
    if (IsEnterKey(key) && !visible.isEmpty() && Column == visible.last() && DBG->focusedRow() >= 0) {
        // Going through the action keeps its enabled state in force: when AEkle is disabled
        // nothing is added, yet the key still counts as handled.
        AEkle->trigger();
        Handled = true;
    }
}
